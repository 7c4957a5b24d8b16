// The training level's texts: the input is the whole "tutorial.txt" of the
// global compound archive, read into the tutorial's 32 text slots. A copy of
// the input follows the entry in the archive, so a read past the entry's end
// would find real bytes. Every slot is shorter than the line buffer, holds no
// line break and is no comment, and reading twice gives the same slots.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzArchive.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFiles.h"
#include "game/interface/YGTutorial.h"
#include "runtime/Compound.h"

namespace {

std::vector<std::string> Slots() {
  std::vector<std::string> slots;
  for (int32_t slot = 0; slot < YGTutorial::kTextSlots; ++slot) {
    slots.push_back(YGTutorial::TextOf(slot));
  }
  return slots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string bytes = FuzzArchiveOf({{"tutorial.txt", text}, {"tutorial.bak", text}});
  const std::string file = WriteFuzzFile("Texts.lmp", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  CompoundHandle archive = OpenCompound(file.c_str(), false);
  FuzzRequire(archive != nullptr, "the archive of the texts opens");
  SetCompound(archive);

  YGTutorial::LoadTexts();
  const std::vector<std::string> first = Slots();
  for (const std::string& slot : first) {
    FuzzRequire(slot.size() < static_cast<size_t>(YGTutorial::kLineBufferSize), "a text fits the line buffer");
    FuzzRequire(slot.find_first_of("\r\n") == std::string::npos, "a text holds no line break");
    FuzzRequire(slot.find('\0') == std::string::npos, "a text holds no NUL");
    FuzzRequire(slot.rfind("//", 0) != 0, "a comment takes no slot");
  }
  FuzzRequire(YGTutorial::TextOf(YGTutorial::kTextSlots).empty(), "there are no more than 32 slots");
  YGTutorial::LoadTexts();
  FuzzRequire(Slots() == first, "reading again gives the same texts");
  YGTutorial::FreeTexts();
  for (const std::string& slot : Slots()) {
    FuzzRequire(slot.empty(), "freed texts are empty");
  }

  SetCompound(nullptr);
  CloseCompound(archive);
  return 0;
}
