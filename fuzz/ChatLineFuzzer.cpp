// Chat lines as they arrive from the other players: the input's first four
// bytes (little-endian) are the sender's player number, any value, and the
// rest is the text, up to a NUL when it holds one. The line goes into the
// extension panel's chat box, whose fonts have glyphs of 1 to 7 pixels for
// the characters "!" to "`". However long or strange the text, the box
// shows at most three lines of at most 259 bytes, and keeps no page that
// has moved out of sight.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/LumoEngine.h"
#include "framework/LumoLevel.h"
#include "framework/LumoPage.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLevel.h"
#include "game/interface/YGChatbox.h"
#include "game/interface/YGExtensionPanel.h"

namespace {

YGExtensionPanel& PanelOnce() {
  static YGExtensionPanel* panel = [] {
    LumoLevel& level = StartFuzzLevel();
    for (const char* font : {"IFF7W", "IFF7O"}) {
      for (int32_t code = 33; code <= 96; ++code) {
        char name[16] = "";
        std::snprintf(name, sizeof name, "%s%02X", font, code);
        AddFuzzGraphic(*Engine->GraphicList, name, 1 + code % 7, 6, sRGB{255, 255, 255});
      }
    }
    auto* made = new YGExtensionPanel(&level, nullptr);
    made->Populate();
    FuzzRequire(made->Chatbox != nullptr, "the panel has its chat box");
    return made;
  }();
  return *panel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) {
    return 0;
  }
  YGExtensionPanel& panel = PanelOnce();
  uint32_t sender = 0;
  for (size_t index = 0; index < 4 && index < size; ++index) {
    sender |= static_cast<uint32_t>(data[index]) << (8 * index);
  }
  const std::string text = size > 4 ? std::string(reinterpret_cast<const char*>(data) + 4, size - 4) : std::string();
  panel.AddChatLine(text.c_str(), static_cast<int32_t>(sender));
  const YGChatbox& chat = *panel.Chatbox;
  FuzzRequire(chat.LastLines.size() <= 3, "at most three lines show");
  for (const std::string& line : chat.LastLines) {
    FuzzRequire(line.size() <= 259, "a line fits its buffer");
  }
  for (const LumoPage* page : chat.LinePages) {
    FuzzRequire(page->Top >= YGChatbox::kDisposeTop, "pages out of sight are disposed of");
  }
  if (Engine->DisposalList) {
    Engine->DisposalList->Clear();
  }
  return 0;
}
