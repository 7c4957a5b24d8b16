#pragma once

#include <cstdint>

#include "framework/LumoEditBox.h"
#include "runtime/Graphics.h"

// The menus' number box: digits only, within its maximum length and its
// width in pixels, right-aligned. An accent page in the menu colour lies
// just behind it and shows while the box has the focus or the pointer.
class YGMenuEdit : public LumoEditBox {
 public:
  static constexpr uint8_t kAccentAlphaFactor = 150;
  static constexpr int32_t kAccentRise = 2;  // pixels
  static constexpr int32_t kClickSound = 13;
  static constexpr int32_t kAnchorInset = 2;

  const char* GetClassName() const override;

  // Defines the box (already an item of its cell) in the menus' font and
  // puts its accent page behind it in the same cell; both start hidden.
  void Build(int32_t left, int32_t top, int32_t width, int32_t height, int32_t setting, int32_t maxLength);

  // Refuses what the box does not take, what would pass its maximum length
  // and what would not fit its width.
  uint8_t InsertCharacter(uint8_t code) override;
  // The text at the box's own origin (right-aligned here).
  void Redraw() override;
  // One line at the box's own text top: what is typed was checked against
  // the box's width and length already, so a text ending on that line fits
  // (the box's line count would not reach a text drawn below the top).
  bool FitsInLines(int32_t& lastLineTop) override;

  void DoForceAnimation() override;
  void DoPreventAnimation() override;
  void DoEnter(LumoControl* previous) override;
  void DoLeave(LumoControl* next) override;
  void OnAbortReferenceTo(LumoObject* other) override;
  bool DoMouseEnter(tInputEvent* event) override;
  bool DoMouseLeave(tInputEvent* event) override;
  bool DoMouseClick(tInputEvent* event) override;
  bool DoMouseDown(tInputEvent* event) override;
  // Enter reports the box's number with its setting number, Escape reports
  // -1; either then takes the focus away. A box that answers Enter and
  // Escape otherwise calls LumoEditBox's, not these.
  void OnExecute() override;
  void OnReject() override;

  // Whether the box takes the character at all.
  virtual bool AcceptsCharacter(uint8_t code) const;
  // The character as typed into the box.
  virtual uint8_t TranslateCharacter(uint8_t code) const { return code; }
  // Where a text of that width starts (before the bound at 0).
  virtual int32_t TextOrigin(int32_t textWidth) const;
  virtual int32_t TextOriginTop() const { return 0; }

  // The pixel width of a text in the box's font.
  int32_t MeasureText(const char* text) const;
  void ShowAccent(bool show);

  LumoPage* AccentPage = nullptr;  // an item of the box's cell; referenced
  int32_t Setting = 0;             // reported to the menu level
  int32_t Anchor = 0;              // pixels from the box's left
  sRGB AccentColour{255, 255, 255};  // what the accent page was drawn with
  int32_t ClickSound = kClickSound;
  int32_t MaxTextWidth = 0;  // pixels: the box's width
  int32_t AccentRise = kAccentRise;
};
