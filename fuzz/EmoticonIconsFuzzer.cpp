// The emoticons' icon files: the input is two bytes that choose which of
// the thirteen icon names ("Emo00.lmq" to "Emo07.lmq", then the five state
// icons) the archive holds (bit i of the little-endian mask: name i),
// followed by the bytes every chosen entry holds. The archive is made the
// global compound archive and YGEmoticon::LoadIcons reads it while a level
// runs whose graphic list has the pictures "walk1" and "walk2". Every icon
// is then a sequence list (an emotion's ending in its added empty frame of
// one frame, a state's repeating for ever) or was skipped, an icon whose
// name the archive lacks is always skipped, the empty icon exists, and
// freeing the icons leaves none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/LumoGraphicList.h"
#include "framework/LumoLevel.h"
#include "framework/LumoSequenceList.h"
#include "framework/LumoSequenceNode.h"
#include "fuzz/FuzzArchive.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzLevel.h"
#include "game/YGEmoticon.h"
#include "runtime/Compound.h"

namespace {

constexpr int32_t kNames = YGEmoticon::kEmotions + YGEmoticon::kStatusIcons;
constexpr const char* kIconNames[kNames] = {"Emo00.lmq",       "Emo01.lmq",        "Emo02.lmq",  "Emo03.lmq",
                                            "Emo04.lmq",       "Emo05.lmq",        "Emo06.lmq",  "Emo07.lmq",
                                            "ArrestedIcn.lmq", "CopArrestIcn.lmq", "CupIcn.lmq", "LoveIcn.lmq",
                                            "MoneyIcn.lmq"};

void StartLevelOnce() {
  static const bool started = [] {
    LumoLevel& level = StartFuzzLevel();
    AddFuzzGraphic(*level.GraphicList, "walk1", 6, 4, sRGB{20, 200, 90});
    AddFuzzGraphic(*level.GraphicList, "walk2", 3, 9, sRGB{200, 20, 90});
    return true;
  }();
  (void)started;
}

void CheckEmotion(int32_t emotion, bool present) {
  LumoSequenceList* icon = YGEmoticon::EmotionIcon(emotion);
  if (icon == nullptr) {
    return;
  }
  FuzzRequire(present, "an emotion icon comes from its own entry");
  FuzzRequire(dynamic_cast<LumoSequenceList*>(static_cast<LumoObject*>(icon)) != nullptr,
              "an emotion icon is a sequence list");
  const auto* last = dynamic_cast<const LumoSequenceNode*>(icon->last);
  FuzzRequire(last != nullptr && last->Graphic() == nullptr && last->Duration == 1,
              "an emotion icon ends in an empty frame of one frame");
}

void CheckStatus(int32_t index, bool present) {
  LumoSequenceList* icon = YGEmoticon::StatusIconList(index);
  if (icon == nullptr) {
    return;
  }
  FuzzRequire(present, "a state icon comes from its own entry");
  FuzzRequire(dynamic_cast<LumoSequenceList*>(static_cast<LumoObject*>(icon)) != nullptr,
              "a state icon is a sequence list");
  FuzzRequire(icon->Repeats == -1, "a state icon repeats for ever");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartLevelOnce();
  if (size < 2) {
    return 0;
  }
  const uint32_t mask = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8);
  const std::string record(reinterpret_cast<const char*>(data + 2), size - 2);
  std::vector<std::pair<std::string, std::string>> entries;
  for (int32_t name = 0; name < kNames; ++name) {
    if ((mask & (1u << name)) != 0 && !record.empty()) {
      entries.emplace_back(kIconNames[name], record);
    }
  }
  const std::string bytes = FuzzArchiveOf(entries);
  const std::string file =
      WriteFuzzFile("Icons.lmp", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  CompoundHandle archive = OpenCompound(file.c_str(), false);
  FuzzRequire(archive != nullptr, "the archive of icon files opens");
  SetCompound(archive);

  YGEmoticon::LoadIcons();
  for (int32_t emotion = 0; emotion < YGEmoticon::kEmotions; ++emotion) {
    CheckEmotion(emotion, (mask & (1u << emotion)) != 0 && !record.empty());
  }
  for (int32_t index = 0; index < YGEmoticon::kStatusIcons; ++index) {
    CheckStatus(index, (mask & (1u << (YGEmoticon::kEmotions + index))) != 0 && !record.empty());
  }
  FuzzRequire(YGEmoticon::EmptyIcon() != nullptr, "the empty icon is made");
  YGEmoticon::FreeIcons();
  FuzzRequire(YGEmoticon::EmptyIcon() == nullptr && YGEmoticon::EmotionIcon(0) == nullptr &&
                  YGEmoticon::StatusIconList(YGEmoticon::kCupIcon) == nullptr,
              "freed icons are gone");

  SetCompound(nullptr);
  CloseCompound(archive);
  return 0;
}
