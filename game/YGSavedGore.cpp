/*
 * Turns a gore tree into a save's bytes and back. Collect walks the tree and copies each YGGore
 * into a plain Decal, and Encode writes those decals after a version and a count. Decode checks
 * the whole member before it hands out any decal, and Restore rebuilds the gore objects and
 * inserts them. Collect feeds Encode, Decode feeds Restore, and no state is kept between calls.
 */
#include "game/YGSavedGore.h"

#include <bit>
#include <cmath>
#include <memory>
#include <utility>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "game/YGGore.h"
#include "game/YGGoreMap.h"
#include "game/YGGoreResourceSet.h"

namespace saved_gore {
namespace {

using Node = LumoBSPNode<2, int32_t>;

// The least significant byte goes first, so 0x01020304 is stored as 04 03 02 01 on any host;
// WordAt reads it back the same way.
void PutWord(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int32_t shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
  }
}

uint32_t WordAt(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

// The walk is pre-order: the node's own list from its head, then the first child, then the second.
// Objects that are not YGGore are skipped, and the recursion goes as deep as the tree.
void CollectNode(const Node* node, std::vector<Decal>& decals) {
  for (const LumoBSPObject<2, int32_t>* object = node->objects; object != nullptr; object = object->next) {
    // Clean patches lie in the tree only while they are filled.
    if (const auto* decal = dynamic_cast<const YGGore*>(object)) {
      decals.push_back(
          {decal->X(), decal->Y(), decal->Width(), decal->Height(), decal->Age, decal->GoreSize, decal->Type});
    }
  }
  for (const Node* child : {node->firstChild, node->secondChild}) {
    if (child != nullptr) {
      CollectNode(child, decals);
    }
  }
}

// X and Y must stay within half the int32 range, so X + Width, with Width at most 4096, cannot
// overflow. Size must be a finite value from 0 to 1.
bool Sound(const Decal& decal) {
  constexpr int32_t kFar = INT32_MAX / 2;
  return decal.Width >= 1 && decal.Width <= kMaxExtent && decal.Height >= 1 && decal.Height <= kMaxExtent &&
         decal.X >= -kFar && decal.X <= kFar && decal.Y >= -kFar && decal.Y <= kFar && std::isfinite(decal.Size) &&
         decal.Size >= 0.0f && decal.Size <= 1.0f && decal.Type >= 1 && decal.Type <= YGGoreResourceSet::kMaxKinds;
}

}  // namespace

std::vector<Decal> Collect(const YGGoreMap* tree) {
  std::vector<Decal> decals;
  if (tree != nullptr) {
    CollectNode(tree, decals);
  }
  return decals;
}

std::vector<uint8_t> Encode(const std::vector<Decal>& decals) {
  std::vector<uint8_t> bytes;
  // The header takes 8 bytes and each decal 28, so 3 decals take 92 bytes.
  bytes.reserve(8 + decals.size() * kDecalBytes);
  PutWord(bytes, kVersion);
  PutWord(bytes, static_cast<uint32_t>(decals.size()));
  for (const Decal& decal : decals) {
    // A negative coordinate is stored as its two's-complement bits, so -1 becomes 0xFFFFFFFF, and
    // Decode's cast back restores it.
    PutWord(bytes, static_cast<uint32_t>(decal.X));
    PutWord(bytes, static_cast<uint32_t>(decal.Y));
    PutWord(bytes, static_cast<uint32_t>(decal.Width));
    PutWord(bytes, static_cast<uint32_t>(decal.Height));
    PutWord(bytes, decal.Age);
    // The float's bits are stored unchanged, so 0.5f becomes 0x3F000000.
    PutWord(bytes, std::bit_cast<uint32_t>(decal.Size));
    // Type is widened to int32 first, so a negative type keeps its sign in all four bytes.
    PutWord(bytes, static_cast<uint32_t>(static_cast<int32_t>(decal.Type)));
  }
  return bytes;
}

bool Decode(const uint8_t* bytes, uint32_t size, const char* saveName, std::vector<Decal>& decals) {
  decals.clear();
  const char* name = saveName != nullptr ? saveName : "";
  if (bytes == nullptr || size < 8) {
    DebugPrint("(INT) The gore of game %s is cut short\n", name);
    return false;
  }
  const uint32_t version = WordAt(bytes);
  const uint32_t count = WordAt(bytes + 4);
  if (version != kVersion) {
    DebugPrint("(INT) The gore of game %s is of version %u, not %u\n", name, version, kVersion);
    return false;
  }
  // The product is taken in 64 bits, so a large count cannot wrap it. The size must match exactly:
  // one decal needs 36 bytes, and 37 is refused.
  if (count > kMaxDecals || uint64_t{size} != 8 + uint64_t{count} * kDecalBytes) {
    DebugPrint("(INT) The gore of game %s counts %u decals in %u bytes\n", name, count, size);
    return false;
  }
  // Decals are gathered here and moved out only after all of them pass, so a refusal leaves the
  // caller's vector empty.
  std::vector<Decal> read;
  read.reserve(count);
  for (uint32_t index = 0; index < count; ++index) {
    const uint8_t* at = bytes + 8 + size_t{index} * kDecalBytes;
    Decal decal;
    decal.X = static_cast<int32_t>(WordAt(at));
    decal.Y = static_cast<int32_t>(WordAt(at + 4));
    decal.Width = static_cast<int32_t>(WordAt(at + 8));
    decal.Height = static_cast<int32_t>(WordAt(at + 12));
    decal.Age = WordAt(at + 16);
    decal.Size = std::bit_cast<float>(WordAt(at + 20));
    const auto type = static_cast<int32_t>(WordAt(at + 24));
    // Narrowing to int16 and comparing against the full word catches a type out of range: 65537
    // narrows to 1 and is refused.
    decal.Type = static_cast<int16_t>(type);
    if (type != decal.Type || !Sound(decal)) {
      DebugPrint("(INT) Decal %u of the gore of game %s is unreadable\n", index, name);
      return false;
    }
    read.push_back(decal);
  }
  decals = std::move(read);
  return true;
}

bool Restore(YGGoreMap& tree, const std::vector<Decal>& decals) {
  // If any decal fails, tObjectDestroyer frees every gore made so far, so the tree is touched only
  // once all decals have graphics.
  std::vector<std::unique_ptr<YGGore, tObjectDestroyer>> made;
  made.reserve(decals.size());
  for (const Decal& decal : decals) {
    made.emplace_back(
        YGGore::Restore(decal.Age, decal.X, decal.Y, decal.Width, decal.Height, decal.Type, decal.Size));
    if (!made.back()) {
      DebugPrint("(INT) The gore set has no %ix%i graphic of type %i and size %f: the saved gore is left out\n",
                 decal.Width, decal.Height, static_cast<int32_t>(decal.Type), static_cast<double>(decal.Size));
      return false;
    }
  }
  // A decal goes where its box leads, as it went when it was added or grew;
  // each node takes its new objects at its head, so the last of a node's
  // decals goes in first.
  for (auto decal = made.rbegin(); decal != made.rend(); ++decal) {
    // The tree takes each gore from here on, and after the loop made holds only nulls.
    tree.Insert(decal->release());
  }
  return true;
}

}  // namespace saved_gore
