#pragma once

#include <cstdint>

#include "framework/LumoScrollBar.h"

// The pub inside page's beer hand-out: a horizontal slider whose steps are
// the price of a round, 50 a step. Ten positions make a step; a press or a
// drag on the slider puts the position under the pointer. When the steps
// change the pub's beer price follows and the page is rebuilt. A handle
// ("beerslh") is drawn on the track where the price is.
class YGBeerSlider : public LumoScrollBar {
 public:
  static constexpr int32_t kPricePerStep = 50;
  static constexpr int32_t kPositionsPerStep = 10;
  // The top price when the logic gives none: its configured 500.
  static constexpr int32_t kDefaultTopPrice = 500;
  static constexpr const char* kHandleName = "beerslh";

  const char* GetClassName() const override { return "YGBeerSlider"; }
  // "beersl" as its normal, pressed and hot look; the handle; the range
  // from the logic's top beer price; input on.
  void OnPopulate() override;
  // The steps of the position; a change sets the subject's beer price and
  // rebuilds the page.
  void OnSelectFrame() override;
  // The position under the pointer, without repeating.
  bool PageTowards(int32_t x, int32_t y) override;
  // While pressed, the position follows the pointer.
  bool DoMouseMove(tInputEvent* event) override;

  // The slider shows the amount: its steps (at least 1, at most the
  // maximum + 1) and their position. The training script's beer-slider
  // gate is asked with the subject's thing id and the amount; the slider
  // shows the amount whatever it answers.
  void SetAmount(int32_t amount);

  // The steps of a position, and of an amount on a slider of that maximum.
  static int32_t StepsAt(int32_t position);
  static int32_t StepsFor(int32_t amount, int32_t maximum);

  // The highest step less one: prices run from 50 to 50 x (StepMaximum + 1).
  int32_t StepMaximum = kDefaultTopPrice / kPricePerStep - 1;
  int32_t Steps = 1;

 private:
  // The handle: a thumb in the slider's cell, attached to the slider so it
  // shows, hides and moves with it.
  void MakeHandle();
  // The position of a screen x on the slider.
  int32_t PositionAt(int32_t x) const;
};
