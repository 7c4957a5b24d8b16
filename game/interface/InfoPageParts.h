#pragma once

#include <cstdint>
#include <string>

class LumoFontNode;
class LumoPage;
class LumoSprite;

// Small parts the inside pages of the info panel lay out: named pictures
// and texts. Each is an item of the info panel, made hidden; the page shows
// what applies on every rebuild.

// A sprite of the panel at (left, top) showing the named graphic (keyed in
// magenta); a missing graphic, or none named, leaves it empty. Hidden.
LumoSprite* AddInfoPicture(const char* name, int32_t left, int32_t top);
// Shows or hides a sprite; none is ignored.
void ShowItem(LumoSprite* item, bool shown);

// A text of a page: a page of the panel of a size, in one of the info
// fonts, written whole on each change and drawn over the panel's frame.
// What it shows is kept beside it.
class tInfoText {
 public:
  void Create(int32_t left, int32_t top, int32_t width, int32_t height, LumoFontNode* font);
  // Clears the page, writes the text and shows the page.
  void Show(const std::string& text);
  void Hide();
  // What the text shows now; empty while hidden (the panel hides every
  // item before a rebuild, so a text not shown again reads empty).
  std::string Text() const { return Shown() ? text : std::string(); }
  bool Shown() const;

  LumoPage* Page = nullptr;  // an item of the panel

 private:
  std::string text;
};

// printf-style text into a std::string.
std::string InfoFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether an item of the panel shows (it takes part in the frames).
bool ItemShown(const LumoSprite* item);

class YGThing;
// The logic id of a view's thing; 0 for none.
int32_t InfoThingId(const YGThing* thing);
// The info panel's subject, or null without a panel.
YGThing* InfoSubject();
// The state a building's view shows: 0 intact, 1 opened, 2 trashed, 3
// repairing (the building's current move, which is its state); 0 for a
// thing that is no building.
int32_t AppearanceStateOf(const YGThing& thing);
