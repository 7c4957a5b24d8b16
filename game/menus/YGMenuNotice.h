#pragma once

#include <cstdint>
#include <string>

#include "framework/LumoPage.h"

// A notice the menus show the player over a page: what went wrong that he
// must know of (a saved game or a level that could not be started, a
// profiles file that could not be read), in the message font on black,
// framed in the menu colour. It shows over the main menu, identity and load
// pages until a click on it takes it away, or a game starts.
// The menu level makes one; the game and the profiles post to it.
class YGMenuNotice : public LumoPage {
 public:
  // The pages a notice shows over.
  static constexpr int32_t kMainMenuPage = 5;
  static constexpr int32_t kLoadPage = 9;
  static constexpr int32_t kIdentityPage = 11;
  static constexpr int32_t kRunningGamePage = 6;
  // Its place and size on the menu's 640 x 480 picture: under the page's panel,
  // clear of the menu bar and of the buttons.
  static constexpr int32_t kLeft = 260;
  static constexpr int32_t kTop = 422;
  static constexpr int32_t kWidth = 342;
  static constexpr int32_t kHeight = 56;

  YGMenuNotice();
  ~YGMenuNotice() override;
  const char* GetClassName() const override;

  // The menu level's notice; null while there is none.
  static YGMenuNotice* Current();
  // Takes the place of an earlier text, shown at once over a page that
  // shows notices, else when the next one shows. Logged; without a notice
  // only logged.
  static void Post(const std::string& text);
  // The game that was to start did not: a saved game (fromSave) or a level
  // whose file does not load whole.
  static void TellGameRefused(bool fromSave);

  // Makes the page at the place on the menu's picture, whose corner is at
  // (left, top) on the screen.
  void Build(int32_t left, int32_t top);
  // The page shown now: the notice shows over it when it is one of its
  // pages and a text waits; a game started takes the text away.
  void OnPageShown(int32_t page);
  // Hidden with the page it showed over; the text stays for the next.
  void Hide();
  // A click takes it away.
  bool DoMouseDown(tInputEvent* event) override;

  // The text waiting to be shown, or shown now.
  const std::string& Text() const { return text_; }
  bool Shown() const { return shown_; }

 private:
  // Shows the waiting text over the page when it is one of its pages.
  void ShowOver(int32_t page);
  void Draw();

  std::string text_;
  bool shown_ = false;
};
