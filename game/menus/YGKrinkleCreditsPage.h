#pragma once

#include <cstdint>

#include "framework/LumoPage.h"

class LumoFontNode;

// The staff page behind the home picture: sixteen faces on one picture; a
// click on a face types that member's card into a window beside it, one
// line a frame. Any key leaves the page.
class YGKrinkleCreditsPage : public LumoPage {
 public:
  static constexpr int32_t kMemberCount = 16;
  static constexpr int32_t kCardEntries = 17;
  static constexpr int32_t kLastLineState = 24;
  // The hot spot of a member lies strictly inside (corner + 50 .. + 100,
  // corner + 20 .. + 80).
  static constexpr int32_t kHitLeft = 50;
  static constexpr int32_t kHitRight = 100;
  static constexpr int32_t kHitTop = 20;
  static constexpr int32_t kHitBottom = 80;
  // Lines are centred on this x of the window, from this y, this far apart.
  static constexpr int32_t kLineCentre = 74;
  static constexpr int32_t kFirstLineTop = 95;
  static constexpr int32_t kLineHeight = 10;
  static constexpr int32_t kTextFontRaise = 2;
  static constexpr uint32_t kFirstCharacter = 33;
  static constexpr uint32_t kLastCharacter = 96;

  // A member's card: name, nickname, wannabe, speciality 1-3, quotes 1-5,
  // favourite game, favourite food 1-2, pick-up line 1-3. Empty entries
  // are "".
  struct tCard {
    const char* Entries[kCardEntries];
  };
  struct tMember {
    int32_t Left;  // hot-spot corner, relative to the menu's layout offset
    int32_t Top;
    tCard Card;
  };
  static const tMember kMembers[kMemberCount];

  const char* GetClassName() const override;

  // The member whose hot spot holds the screen point, or -1.
  static int32_t MemberAt(int32_t x, int32_t y, int32_t offsetLeft, int32_t offsetTop);

  bool DoMouseDown(tInputEvent* event) override;
  bool DoKeyDown(tInputEvent* event) override;
  // One line of the card a frame, until the card is done.
  void DoAnimateFrame() override;
  void OnForceAnimation() override;
  void OnPreventAnimation() override;
  void OnAbortReferenceTo(LumoObject* other) override;

  // Picks a member (-1: none, the window hides); the current member again
  // changes nothing.
  void SelectMember(int32_t member);
  // Types the next line of the card (empty entries are skipped in the same
  // call).
  void TypeLine();

  LumoFontNode* CaptionFont = nullptr;  // referenced while shown
  LumoFontNode* TextFont = nullptr;
  LumoPage* Window = nullptr;  // the card window, in this page's cell
  int32_t Member = -1;
  int32_t LineState = 0;
  const tCard* Card = nullptr;
  int32_t SkippedHeight = 0;
  bool Done = true;

 private:
  void Build();
  void Release();
};
