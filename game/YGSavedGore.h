#pragma once

#include <cstdint>
#include <vector>

class YGGoreMap;

// The gore decals of a running level as a save keeps them in its "gore"
// member: the blood and the debris on the ground. The decals are view-side
// only (the logic never reads them), so a save without the member (an
// older one, or one made with gore switched off) loads with a clean ground.
//
// The member: the format's version (1), a count, then for each decal its
// box (left, top, width, height in map pixels), its age, its size (the bits
// of a 32-bit float) and its type; every field a 32-bit little-endian word.
// The decals come in the tree's order (node by node from the root, first
// child first, each node's list from its head), so a tree rebuilt from them
// draws overlapping decals in the order the saved one drew them.
namespace saved_gore {

constexpr uint32_t kVersion = 1;
// No save holds more decals, nor a decal larger than this either way
// (pixels): a level's splashes merge, so a real tree holds far fewer.
constexpr uint32_t kMaxDecals = 65536;
constexpr int32_t kMaxExtent = 4096;
constexpr uint32_t kDecalBytes = 7 * 4;

struct Decal {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint32_t Age = 0;
  float Size = 0.0f;  // 0 to 1
  int16_t Type = 0;   // 1 to the gore set's kind count
  bool operator==(const Decal&) const = default;
};

// The decals of a tree in the member's order; none for no tree.
std::vector<Decal> Collect(const YGGoreMap* tree);
std::vector<uint8_t> Encode(const std::vector<Decal>& decals);

// The decals of a member. A member cut short, of another version, counting
// more decals than the bound, with bytes left over, or with a decal whose
// box, size or type no level could hold is refused whole, logged with the
// save's name: none of it is kept.
bool Decode(const uint8_t* bytes, uint32_t size, const char* saveName, std::vector<Decal>& decals);

// Puts the decals into a tree, each with the gore set's graphic of its
// type and size, where the tree that was saved held it, without merging
// them. A decal the running level's gore set has no graphic of its box's
// size for (the data changed since the save) leaves the tree as it was,
// logged: false.
bool Restore(YGGoreMap& tree, const std::vector<Decal>& decals);

}  // namespace saved_gore
