/*
 * Owns three lists (graphics, sounds, and the nodes of thing resources) and loads and saves them
 * as fields. Resources are found by name or by address and are referenced through their nodes.
 * They are read from .ygt files in the compound or the shared folder, and a chain of files in
 * progress keeps a file from being read inside itself. A duplicate node is named after its
 * original plus a number: Duplicate marks originals (at or below 0) and copies (above 0).
 * DuplicateResource makes copies and UpdateCrops copies settings onto them. SaveResource writes a
 * resource's record through a temporary file, then each frame's graphic files beside it.
 */
#include "game/YGResourceSet.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/DebugFormat.h"
#include "base/LumoClass.h"
#include "base/LumoFileStream.h"
#include "base/LumoMemoryStream.h"
#include "base/LumoStream.h"
#include "framework/LumoGraphicNode.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "game/ResourceForms.h"
#include "game/YGGraphicResource.h"
#include "game/YGResourceList.h"
#include "game/YGResourceMove.h"
#include "game/YGResourceNode.h"
#include "game/YGSoundResource.h"
#include "game/YGThingResource.h"
#include "runtime/Compound.h"
#include "runtime/FileNames.h"
#include "runtime/Files.h"
#include "runtime/Folders.h"
#include "runtime/GraphicFiles.h"

namespace {

LumoClassOf<YGResourceSet> classOfYGResourceSet(kVersion_1_5_1_6, "YGResourceSet", "LumoObject");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceSet, Bytes, PropertyPointer, "tPointer");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceSet, Graphics, PropertyObject, "tUnknown");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceSet, Sounds, PropertyObject, "tUnknown");
LUMO_FIELD_PROPERTY(kVersion_1_5_1_6, YGResourceSet, Things, PropertyPointer, "tPointer");

constexpr const char* kResourceExtension = ".ygt";
constexpr int32_t kGraphicNodeKind = 16;
constexpr int32_t kImageKind = 6;
// The longest decimal Duplicate number and the extension that a resource
// file name may add to the resource name.
constexpr uint32_t kFileNameSuffix = 11 + 4;

using FileStreamPointer = std::unique_ptr<LumoFileStream, tObjectDestroyer>;
using MemoryStreamPointer = std::unique_ptr<LumoMemoryStream, tObjectDestroyer>;

std::string SharedFolder() {
  char folder[kMaxPathSize] = "";
  // Empty when the shared folder cannot be found.
  return GetFolderName(FolderShared, folder) ? std::string(folder) : std::string();
}

// The name in the shared folder; "" when it would not fit a path.
std::string SharedPath(const std::string& fileName) {
  char path[kMaxPathSize] = "";
  return AppendToPath(SharedFolder().c_str(), fileName.c_str(), path) ? std::string(path) : std::string();
}

// The names of the resource files being read, outermost first. A resource
// file may hold any object, a set among them, whose originals are read from
// their own files in turn: a file reached again while it is still being read
// would be read for ever.
std::vector<std::string>& ResourceFilesInProgress() {
  // One chain for the whole program, grown and shrunk only by ResourceFileInProgress.
  static std::vector<std::string> names;
  return names;
}

// Holds a resource file's name in the chain while it is read.
class ResourceFileInProgress {
 public:
  // The name is pushed on construction and popped on destruction, so the chain is unwound even
  // when a load throws.
  explicit ResourceFileInProgress(const std::string& name) { ResourceFilesInProgress().push_back(name); }
  ~ResourceFileInProgress() { ResourceFilesInProgress().pop_back(); }
  ResourceFileInProgress(const ResourceFileInProgress&) = delete;
  ResourceFileInProgress& operator=(const ResourceFileInProgress&) = delete;
};

// True when the file is already being read further out in the chain. File
// names are compared without regard to case, as the file system finds them.
bool IsResourceFileInProgress(const std::string& name) {
  const auto& names = ResourceFilesInProgress();
  return std::any_of(names.begin(), names.end(), [&](const std::string& other) {
    // Sizes are compared first, since std::equal only reads the length of other; "Tree.ygt" and
    // "TREE.YGT" match.
    return other.size() == name.size() &&
           std::equal(other.begin(), other.end(), name.begin(), [](char left, char right) {
             return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
           });
  });
}

// Loads a stored list field into the set's list of that class. A stored
// object of another class (the registry makes whatever the stream names) is
// refused and destroyed.
template <typename List>
bool LoadListField(YGResourceSet& set, LumoStream* stream, const LumoProperty* property, List*& field,
                   const char* fieldName) {
  LumoObject* loaded = nullptr;
  if (!set.LoadPropertyFrom(stream, property, &loaded)) {
    return false;
  }
  if (loaded == nullptr) {
    // A null stored object is accepted, and the set keeps the list it already has.
    return true;  // nothing stored: the empty list stays
  }
  auto* list = dynamic_cast<List*>(loaded);
  if (list == nullptr) {
    DebugPrint("(RES) YGResourceSet %s is a %s, refused\n", fieldName, DebugClassName(loaded));
    DestroyObject(loaded);
    return false;
  }
  // The old list is destroyed only after the new one is accepted, so a refused field leaves the
  // set's list in place.
  DestroyObject(field);
  field = list;
  return true;
}

// Writes a record built in memory to a new loose file through a temporary
// file, so a failed write leaves no half file under the name.
bool WriteWholeFile(const std::string& path, const uint8_t* bytes, uint32_t size) {
  const std::string temporaryName = path + ".tmp";
  // The temporary file sits beside the target, with .tmp added to its name.
  FileHandle file = OpenFile(temporaryName.c_str(), FileModeWrite, OpenModeCreate, ShareModeExclusive);
  if (file == nullptr) {
    return false;
  }
  const bool written = WriteFileExactly(file, bytes, size);
  // CloseFile is always called first, so the file is closed even after a failed write. On any
  // failure the temporary file is removed and the target is untouched.
  if (!CloseFile(file) || !written || !ReplaceFileWith(temporaryName.c_str(), path.c_str())) {
    RemoveFile(temporaryName.c_str());
    return false;
  }
  return true;
}

MemoryStreamPointer NewRecordStream() {
  MemoryStreamPointer record(new (std::nothrow) LumoMemoryStream());
  // The stream starts at 4096 bytes and grows by 64 KiB. It returns null if it cannot be made or
  // set up.
  if (!record || !record->OpenNew(4096, 1, 0) || record->SetGrowth(64u * 1024u) == 0) {
    return nullptr;
  }
  return record;
}

LumoSequenceList* CopySequenceList(LumoSequenceList* source) {
  auto* copy = new LumoSequenceList;
  copy->SetRepeats(source->Repeats);
  copy->SetFramesPerPulse(source->FramesPerPulse);
  source->VisitItems([&](LumoNode* item) {
    auto* frame = dynamic_cast<LumoSequenceNode*>(item);
    if (frame == nullptr) {
      return false;
    }
    auto* made = dynamic_cast<LumoSequenceNode*>(copy->CreateItem());
    if (made == nullptr) {
      return false;
    }
    // Each frame of the copy gets the source frame's graphic itself, not a new graphic; the list's
    // sound is not carried over.
    made->SetGraphic(frame->Graphic());
    made->SetOffset(frame->Left, frame->Top);
    made->SetDuration(frame->Duration);
    copy->Append(made);
    return false;
  });
  return copy;
}

}  // namespace

YGResourceSet::YGResourceSet()
    : Graphics(new YGGraphicResource), Sounds(new YGSoundResource), Things(new YGResourceList) {
  // Owner is what lets each node's Set() find this set.
  Things->Owner = this;
}

YGResourceSet::~YGResourceSet() { DestroyLists(); }

const char* YGResourceSet::GetClassName() const { return "YGResourceSet"; }

void YGResourceSet::DestroyLists() {
  // Things go first: their resources refer to nothing in the other two.
  DestroyObject(Things);
  // Each pointer is nulled right after its list is destroyed, so nothing later reads a destroyed
  // list.
  Things = nullptr;
  DestroyObject(Sounds);
  Sounds = nullptr;
  DestroyObject(Graphics);
  Graphics = nullptr;
}

bool YGResourceSet::DoRegisterObject(LumoObject* object) {
  // Only a YGResourceList may be registered, which is how LoadThings refuses any other class.
  if (dynamic_cast<YGResourceList*>(object) == nullptr) {
    DebugPrint("(RES) YGResourceSet Things is a %s, refused\n", DebugClassName(object));
    return false;
  }
  return true;
}

bool YGResourceSet::DoUnregisterObject(LumoObject* object) { return dynamic_cast<YGResourceList*>(object) != nullptr; }

void YGResourceSet::DoFree() {
  DestroyLists();
  LumoObject::DoFree();
}

// ---- Stored form ----

int64_t YGResourceSet::EstimateBytes() const {
  // Graphics pixels plus sound samples, doubled, plus every move's Bytes. For example, 1000 pixels
  // and 500 samples give 3000 before the moves are added.
  int64_t total = 2 * (static_cast<int64_t>(Graphics != nullptr ? Graphics->Pixels : 0) +
                       (Sounds != nullptr ? Sounds->Samples : 0));
  if (Things != nullptr) {
    Things->VisitItems([&](LumoNode* item) {
      auto* node = dynamic_cast<YGResourceNode*>(item);
      YGThingResource* resource = node != nullptr ? node->Resource() : nullptr;
      for (int32_t index = 0; resource != nullptr && index < resource->count; ++index) {
        if (YGResourceMove* move = resource->GetMove(index)) {
          total += move->Bytes;
        }
      }
      return false;
    });
  }
  return total;
}

bool YGResourceSet::LoadBytes(LumoStream* stream, const LumoProperty*) {
  if (stream == nullptr || !stream->ReadInteger(Bytes)) {
    return false;
  }
  // A negative stored count raises the gauge by nothing.
  RaiseLoaderGaugeMaximum(std::max(Bytes, 0));
  return true;
}

bool YGResourceSet::SaveBytes(LumoStream* stream, const LumoProperty*) {
  // The estimate is clamped into 0..INT32_MAX before it is stored in the int32 field.
  Bytes = static_cast<int32_t>(std::clamp<int64_t>(EstimateBytes(), 0, std::numeric_limits<int32_t>::max()));
  return stream != nullptr && stream->WriteInteger(Bytes);
}

bool YGResourceSet::LoadGraphics(LumoStream* stream, const LumoProperty* property) {
  return LoadListField(*this, stream, property, Graphics, "Graphics");
}

bool YGResourceSet::SaveGraphics(LumoStream* stream, const LumoProperty* property) {
  LumoObject* list = Graphics;
  return SavePropertyTo(stream, property, &list);
}

bool YGResourceSet::LoadSounds(LumoStream* stream, const LumoProperty* property) {
  return LoadListField(*this, stream, property, Sounds, "Sounds");
}

bool YGResourceSet::SaveSounds(LumoStream* stream, const LumoProperty* property) {
  LumoObject* list = Sounds;
  return SavePropertyTo(stream, property, &list);
}

bool YGResourceSet::LoadThings(LumoStream* stream, const LumoProperty*) {
  // The set refuses (and the loader destroys) anything but a YGResourceList.
  LumoObject* loaded = LoadObject(stream, this);
  auto* list = dynamic_cast<YGResourceList*>(loaded);
  if (list == nullptr) {
    DebugPrint("(RES) YGResourceSet couldn't load its Things\n");
    return false;
  }
  // The old Things is destroyed only after a new list has been read.
  DestroyObject(Things);
  Things = list;
  Things->Owner = this;
  return true;
}

bool YGResourceSet::SaveThings(LumoStream* stream, const LumoProperty*) {
  return Things != nullptr && Things->SaveObject(stream, 0);
}

// ---- Look-ups ----

YGResourceNode* YGResourceSet::FindNode(const char* name) const {
  if (Things == nullptr || name == nullptr) {
    return nullptr;
  }
  return dynamic_cast<YGResourceNode*>(Things->FindByName(name));
}

YGResourceNode* YGResourceSet::FindNodeOf(const YGThingResource* resource) const {
  YGResourceNode* found = nullptr;
  if (Things == nullptr || resource == nullptr) {
    return nullptr;
  }
  Things->VisitItems([&](LumoNode* item) {
    auto* node = dynamic_cast<YGResourceNode*>(item);
    if (node != nullptr && node->Resource() == resource) {
      found = node;
      // Returning true stops the visit at the first node holding this resource.
      return true;
    }
    return false;
  });
  return found;
}

YGResourceNode* YGResourceSet::FindOriginal(YGResourceNode* node) const {
  if (node == nullptr || node->Duplicate <= 0) {
    // A node with Duplicate at or below 0 is its own original.
    return node;
  }
  if (Things == nullptr || node->Name == nullptr) {
    return nullptr;
  }
  YGResourceNode* found = nullptr;
  Things->VisitItems([&](LumoNode* item) {
    auto* candidate = dynamic_cast<YGResourceNode*>(item);
    if (candidate != nullptr && candidate->Duplicate <= 0 && candidate->Name != nullptr &&
        std::strncmp(candidate->Name, node->Name, std::strlen(candidate->Name)) == 0) {
      found = candidate;
      return true;
    }
    return false;
  });
  return found;
}

YGResourceNode* YGResourceSet::FindOriginalOf(const YGThingResource* resource) const {
  YGResourceNode* node = FindNodeOf(resource);
  return node != nullptr ? FindOriginal(node) : nullptr;
}

// ---- References ----

YGThingResource* YGResourceSet::GetResource(const char* name) {
  try {
    YGResourceNode* node = FindNode(name);
    if (node == nullptr) {
      return nullptr;
    }
    // Each successful look-up counts one user on the node; ReleaseResource takes that user back.
    node->AddReference();
    return node->Resource();
  } catch (...) {
    DebugPrint("(RES) Unhandled exception during YGResourceSet::GetResource(%s)\n", DebugText(name));
    throw;
  }
}

YGThingResource* YGResourceSet::GetResource(YGThingResource* resource) {
  try {
    YGResourceNode* node = FindNodeOf(resource);
    if (node == nullptr) {
      return nullptr;
    }
    node->AddReference();
    return node->Resource();
  } catch (...) {
    DebugPrint("(RES) Unhandled exception during YGResourceSet::GetResource(%p)\n",
               static_cast<const void*>(resource));
    throw;
  }
}

void YGResourceSet::ReleaseResource(YGThingResource* resource) {
  YGResourceNode* node = FindNodeOf(resource);
  if (node == nullptr || !node->RemoveReference()) {
    return;
  }
  // When the last reference to a duplicate goes, one reference of its original is released as
  // well. An original has Duplicate at or below 0, so the loop takes at most one step.
  while (node->Duplicate >= 1) {
    YGResourceNode* original = FindOriginal(node);
    if (original == nullptr || original == node || !original->RemoveReference()) {
      return;
    }
    node = original;
  }
}

void YGResourceSet::PurgeUnreferenced() {
  if (Things == nullptr) {
    return;
  }
  Things->VisitItemsBackwards([&](LumoNode* item) {
    // An ID of 0 means no references; such nodes are destroyed whether they are originals or
    // duplicates.
    if (item->ID == 0) {
      DestroyObject(item);
    }
    return false;
  });
}

YGThingResource* YGResourceSet::GetOrLoadResource(const char* name) {
  YGThingResource* resource = GetResource(name);
  if (resource != nullptr || Things == nullptr) {
    return resource;
  }
  resource = LoadResourceFile(name);
  if (resource == nullptr) {
    return nullptr;
  }
  // A freshly loaded resource gets a node but no reference, unlike the one GetResource returns.
  auto* node = dynamic_cast<YGResourceNode*>(Things->FindOrCreate(name));
  if (node == nullptr) {
    // The resource is destroyed when no node can hold it.
    DestroyObject(resource);
    return nullptr;
  }
  node->SetResource(resource);
  return resource;
}

// ---- Duplicates ----

bool YGResourceSet::UpdateCrops() {
  bool complete = true;
  if (Things == nullptr) {
    return true;
  }
  Things->VisitItems([&](LumoNode* item) {
    auto* node = dynamic_cast<YGResourceNode*>(item);
    if (node == nullptr) {
      return false;
    }
    // UpdateCrops only copies settings onto nodes whose original is a different node, that is,
    // onto duplicates.
    YGResourceNode* original = FindOriginal(node);
    if (original == nullptr) {
      DebugPrint("(RES)YGResourceSet::UpdateCrops() Resource %s had no original\n", DebugText(node->Name));
      // A duplicate without an original or without loaded resources is logged and marks the result
      // incomplete. The remaining duplicates are still updated.
      complete = false;
      return false;
    }
    if (original == node) {
      return false;
    }
    YGThingResource* copy = node->Resource();
    YGThingResource* source = original->Resource();
    if (copy == nullptr || source == nullptr) {
      DebugPrint("(RES)YGResourceSet::UpdateCrops() Resource %s or its original was not loaded\n",
                 DebugText(node->Name));
      complete = false;
      return false;
    }
    copy->ColorMode = source->ColorMode;
    copy->Type = source->Type;
    copy->Parts = source->Parts;
    // Only moves present in both resources are updated; the frames themselves are left as they
    // are.
    const int32_t moves = std::min(copy->count, source->count);
    for (int32_t index = 0; index < moves; ++index) {
      YGResourceMove* target = copy->GetMove(index);
      YGResourceMove* from = source->GetMove(index);
      if (target == nullptr || from == nullptr) {
        continue;
      }
      DebugPrint("Repeats of %s move %d from %d to %d\n", DebugText(node->Name), index, target->Repeats,
                 from->Repeats);
      target->Repeats = from->Repeats;
      target->Movement = from->Movement;
      target->MoveID = from->MoveID;
      // SetSound gives the copy its own reference to the original's sound.
      target->SetSound(from->Sound);
    }
    return false;
  });
  return complete;
}

YGThingResource* YGResourceSet::DuplicateResource(YGThingResource* resource) {
  YGResourceNode* node = FindNodeOf(resource);
  YGResourceNode* original = node != nullptr ? FindOriginal(node) : nullptr;
  YGThingResource* source = original != nullptr ? original->Resource() : nullptr;
  if (source == nullptr || Things == nullptr) {
    return nullptr;
  }
  const int32_t number = original->Duplicate;
  // For an original with Duplicate 0, the copy is named Name0 and gets Duplicate 1, and the
  // original drops to -1. The next copy is Name1 with Duplicate 2.
  const std::string newName = std::string(DebugText(original->Name)) + std::to_string(-static_cast<int64_t>(number));
  // The name is checked before any copying starts, so a refused name costs nothing.
  if (!CheckResourceName(newName.c_str(), kFileNameSuffix)) {
    return nullptr;
  }
  std::unique_ptr<YGThingResource, tObjectDestroyer> copy(new YGThingResource(source->Name, source->Type));
  for (int32_t index = 0; index < source->count; ++index) {
    YGResourceMove* move = source->GetMove(index);
    if (move == nullptr) {
      continue;
    }
    // Each move is rebuilt with the same counts. A move the copy will not take is destroyed, and
    // its sequences are skipped.
    auto* made = new YGResourceMove(move->MoveID, move->Sequences, move->Colors, move->Repeats, move->Movement);
    made->SetSound(move->Sound);
    if (!copy->AddMove(made)) {
      DestroyObject(made);
      continue;
    }
    for (int32_t sequence = 0; sequence < move->Sequences; ++sequence) {
      for (int32_t colour = 0; colour < move->Colors; ++colour) {
        LumoSequenceList* list = move->GetStoredSequence(sequence, colour);
        if (list == nullptr) {
          continue;
        }
        // The copy's frames use the same graphic objects as the source's frames. A list the copy
        // refuses is destroyed.
        LumoSequenceList* listCopy = CopySequenceList(list);
        if (!copy->SetSequence(move->MoveID, sequence, colour, listCopy)) {
          DestroyObject(listCopy);
        }
      }
    }
  }
  auto* made = dynamic_cast<YGResourceNode*>(Things->FindOrCreate(newName.c_str()));
  if (made == nullptr) {
    return nullptr;
  }
  // The copy is released to the new node only after FindOrCreate has produced the node; otherwise
  // the unique_ptr destroys the copy.
  YGThingResource* result = copy.release();
  made->SetResource(result);
  original->Duplicate = number - 1;
  made->Duplicate = 1 - number;
  DebugPrint("Duplicated %s(%d) to %s(%d)\n", DebugText(original->Name), original->Duplicate, newName.c_str(),
             made->Duplicate);
  // The copy starts with one reference, which belongs to the caller.
  made->AddReference();
  return result;
}

// ---- Resource files ----

bool YGResourceSet::CheckResourceName(const char* name, uint32_t extra) {
  if (name == nullptr || name[0] == '\0') {
    DebugPrint("(RES) A resource without a name names no file\n");
    return false;
  }
  // A resource name becomes a file name in the shared folder: a separator, a
  // drive or a parent step would read or write outside it.
  if (std::strpbrk(name, "\\/:") != nullptr || std::strstr(name, "..") != nullptr) {
    DebugPrint("(RES) Resource name %s is refused: it leaves the shared folder\n", name);
    return false;
  }
  // The shared folder, the name and the extra characters must together stay below kMaxPathSize.
  if (SharedFolder().size() + std::strlen(name) + extra >= kMaxPathSize) {
    DebugPrint("(RES) Resource name %s is refused: its path is longer than %u characters\n", name,
               kMaxPathSize);
    return false;
  }
  return true;
}

YGThingResource* YGResourceSet::LoadResourceFile(const char* name) {
  if (!CheckResourceName(name, kFileNameSuffix)) {
    return nullptr;
  }
  const std::string fileName = std::string(name) + kResourceExtension;
  // A file already being read further out is refused, since reading it again would never end.
  if (IsResourceFileInProgress(fileName)) {
    DebugPrint("(RES) Resource file %s is already being loaded: refused\n", fileName.c_str());
    return nullptr;
  }
  // The name stays in the chain until this method returns.
  const ResourceFileInProgress inProgress(fileName);
  FileStreamPointer stream(new (std::nothrow) LumoFileStream());
  if (!stream) {
    return nullptr;
  }
  CompoundHandle compound = GetCompound();
  uint32_t offset = 0;
  uint32_t size = 0;
  bool open = compound != nullptr && LookupCompound(compound, fileName.c_str(), offset, size) != nullptr &&
              stream->OpenCompoundEntry(compound) == compound;
  const std::string path = SharedPath(fileName);
  if (!open) {
    // A loose file in the shared folder is tried only when the compound has no entry for the name
    // or the entry could not be opened.
    open = !path.empty() && stream->Open(path.c_str(), FileModeRead, OpenModeExisting, ShareModeDenyWrite, 1, 0);
  }
  if (!open) {
    char compoundName[kMaxPathSize] = "";
    if (compound == nullptr || !GetCompoundName(compound, compoundName)) {
      std::snprintf(compoundName, sizeof compoundName, "(none)");
    }
    DebugPrint("(RES)Couldn't find Resource file %s in compound %s or file %s\n", fileName.c_str(), compoundName,
               path.c_str());
    return nullptr;
  }
  LumoObject* object = LoadObject(stream.get(), nullptr);
  // The stream is closed before the class check, so every path that gets this far releases the
  // file.
  stream->Close();
  auto* resource = dynamic_cast<YGThingResource*>(object);
  // An object of another class is logged and destroyed, and the caller gets null.
  if (object != nullptr && resource == nullptr) {
    DebugPrint("(RES) Resource file %s holds a %s, not a YGThingResource\n", fileName.c_str(),
               DebugClassName(object));
    DestroyObject(object);
  }
  if (resource != nullptr) {
    resource->KeyUnkeyedFrames();
  }
  return resource;
}

bool YGResourceSet::SaveGraphicFiles(const char* folder, LumoGraphicNode* graphic) {
  // The 4 extra characters leave room for the extension that ValidateFileName may add.
  if (graphic->Name == nullptr || !CheckResourceName(graphic->Name, 4)) {
    return false;
  }
  // Files that exist already are kept as they are; a file that could not be
  // written fails the resource's save, whose files would not load whole.
  bool written = true;
  char joined[kMaxPathSize] = "";
  char nodeFile[kMaxPathSize] = "";
  // The same joined path gives both file names, one for the node record and one for the image.
  if (!AppendToPath(folder, graphic->Name, joined) || !ValidateFileName(kGraphicNodeKind, false, joined, nodeFile)) {
    DebugPrint("(RES) Couldn't open graphic file %s for creating\n", graphic->Name);
    return false;
  }
  if (CheckFile(nodeFile)) {
    DebugPrint("(RES) GraphicNode %s already exists\n", nodeFile);
  } else {
    MemoryStreamPointer record = NewRecordStream();
    if (!record) {
      DebugPrint("(RES) Couldn't open graphic file %s for creating\n", nodeFile);
      written = false;
    } else if (!graphic->SaveObject(record.get(), 0) ||
               !WriteWholeFile(nodeFile, record->buffer, record->position)) {
      DebugPrint("(RES) Couldn't save graphic to file %s\n", nodeFile);
      written = false;
    }
  }
  char imageFile[kMaxPathSize] = "";
  if (!ValidateFileName(kImageKind, false, joined, imageFile)) {
    DebugPrint("(RES) Couldn't open graphic file %s for creating\n", graphic->Name);
    return false;
  }
  if (CheckFile(imageFile)) {
    DebugPrint("(RES) Graphic %s already exists\n", imageFile);
  } else if (graphic->Graphic() == nullptr || !SaveGraphic(graphic->Graphic(), imageFile)) {
    DebugPrint("(RES) Couldn't save graphic to file %s\n", imageFile);
    written = false;
  }
  return written;
}

bool YGResourceSet::SaveResource(YGThingResource* resource) {
  try {
    if (resource == nullptr) {
      DebugPrint("(RES) SaveResource(NULL) will do you no good\n");
      return false;
    }
    YGResourceNode* node = FindNodeOf(resource);
    if (node == nullptr) {
      DebugPrint("(RES) Resource %s was not added to this set\n", DebugText(resource->Name));
      return false;
    }
    if (!CheckResourceName(node->Name, kFileNameSuffix)) {
      return false;
    }
    std::string fileName = node->Name;
    // A positive Duplicate adds its number, so Tree0 with Duplicate 1 is saved as Tree01.ygt;
    // originals use their bare name.
    if (node->Duplicate > 0) {
      fileName += std::to_string(node->Duplicate);
    }
    fileName += kResourceExtension;
    const std::string folder = SharedFolder();
    const std::string path = SharedPath(fileName);
    MemoryStreamPointer record = NewRecordStream();
    if (path.empty() || !record) {
      DebugPrint("(RES) Couldn't open thing file %s for creating\n", fileName.c_str());
      return false;
    }
    // The record is built in memory, so a failed save leaves any existing file untouched.
    if (!resource->SaveObject(record.get(), 0)) {
      DebugPrint("(RES) Couldn't save thing %p to file %s\n", static_cast<const void*>(resource), path.c_str());
      return false;
    }
    if (!WriteWholeFile(path, record->buffer, record->position)) {
      DebugPrint("(RES) Couldn't open thing file %s for creating\n", path.c_str());
      return false;
    }
    bool graphicsWritten = true;
    resource->VisitStoredFrames([&](LumoSequenceNode& frame, int32_t sequence, int32_t colour, int32_t move) {
      if (frame.Graphic() != nullptr) {
        // SaveGraphicFiles is evaluated before the flag, so every frame's files are still tried
        // after an earlier failure.
        graphicsWritten = SaveGraphicFiles(folder.c_str(), frame.Graphic()) && graphicsWritten;
      } else {
        DebugPrint("(RES) Sequencenode of sequence %d color %d move %d had no graphic.\n", sequence, colour, move);
      }
    });
    return graphicsWritten;
  } catch (...) {
    DebugPrint("(RES) Unhandled exception during YGResourceSet::SaveResource(%p)\n",
               static_cast<const void*>(resource));
    throw;
  }
}
