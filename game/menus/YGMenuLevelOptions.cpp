// The options page of the menu level: the current profile's volumes,
// speeds and switches, and the mixer's faders they set.

#include "framework/LumoCell.h"
#include "framework/LumoSprite.h"
#include "game/menus/MenuLook.h"
#include "game/menus/YGMenuLevel.h"
#include "game/menus/YGMenuPButton.h"
#include "game/menus/YGMenuSlider.h"
#include "game/menus/YGOptionsCB.h"
#include "game/menus/YGProfileData.h"
#include "game/menus/YGProfileList.h"
#include "runtime/CdAudio.h"

namespace {

// Builds the options page's five sliders and its row of tick boxes, and keeps three copies of each
// setting in step: the widgets, the level's SliderValues and OptionSwitches arrays, and the
// current profile, or the level's own Profile fields when there is no profile. ShowOptions reads
// the settings into the arrays and then pushes the arrays into the widgets. SliderChanged and
// OptionToggled work the other way, from a widget's change into the arrays and the profile, and
// for the two volume sliders into the mixer too. The loops that set ticks and percents skip
// widgets BuildOptionsPage has not created yet.
constexpr int32_t kSliderLeft = 386;
constexpr int32_t kSliderWidth = 190;
constexpr int32_t kSliderHeight = 9;
// Tops of the sliders in tSlider order: the three volumes sit 20 apart and the two speeds lie
// further down.
constexpr int32_t kSliderTops[YGMenuLevel::kSliderCount] = {91, 111, 131, 197, 228};
constexpr int32_t kSwitchLeft = kOptionSwitchLeft;
constexpr int32_t kSwitchTop = kOptionSwitchTop;
constexpr int32_t kSwitchSpacing = kOptionSwitchSpacing;
// The faders' volumes run -100..0, the sliders 0..100.
constexpr int32_t kFaderShift = 100;

enum tSlider : int32_t { SliderMaster = 0, SliderMusic, SliderEffects, SliderGameSpeed, SliderScrollSpeed };
// Only shadows, gore and the three connection boxes (6, 7 and 8) have names; OptionToggled handles
// the other boxes by their bare index.
enum tSwitch : int32_t { SwitchShadows = 0, SwitchGore = 2, SwitchFirstConnection = 6 };
constexpr int32_t kConnectionCount = 3;

}  // namespace

void YGMenuLevel::BuildOptionsPage() {
  for (int32_t index = 0; index < kSliderCount; ++index) {
    auto* slider = new YGMenuSlider;
    RootCell->Append(slider);
    // Each slider is appended to RootCell before it is built, offset by the layout. The index it
    // gets follows the tSlider order.
    slider->Build(kSliderLeft + Layout.Left, kSliderTops[index] + Layout.Top, kSliderWidth, kSliderHeight, index);
    Sliders[index] = slider;
  }
  for (int32_t index = 0; index < kSwitchCount; ++index) {
    auto* box = new YGOptionsCB;
    RootCell->Append(box);
    // Boxes stack downward kSwitchSpacing apart, so box n sits at kSwitchTop + n * kSwitchSpacing.
    // Each box starts from the tick state already held in OptionSwitches.
    box->Build(kSwitchLeft + Layout.Left, kSwitchTop + index * kSwitchSpacing + Layout.Top, index,
               OptionSwitches[index]);
    Switches[index] = box;
  }
}

void YGMenuLevel::HideOptionsPage() {
  for (YGMenuSlider* slider : Sliders) {
    ShowMenuWidget(slider, false);
  }
  for (YGOptionsCB* box : Switches) {
    ShowMenuWidget(box, false);
  }
}

void YGMenuLevel::EnterOptions() { ShowOptions(); }

void YGMenuLevel::ShowProfileSwitches() {
  // With no profile list or no current profile, the stored switches stay as they are and are only
  // shown again.
  if (const YGProfileData* profile = ProfileList != nullptr ? ProfileList->GetCurrent() : nullptr) {
    OptionSwitches[SwitchShadows] = profile->Shadows;
    OptionSwitches[SwitchGore] = profile->Gore;
    for (int32_t connection = 0; connection < kConnectionCount; ++connection) {
      // The profile's single Connection value becomes one tick among three boxes. Connection 1
      // ticks box 7 and unticks boxes 6 and 8; a value outside 0..2 unticks all three.
      OptionSwitches[SwitchFirstConnection + connection] = profile->Connection == connection;
    }
  }
  for (int32_t index = 0; index < kSwitchCount; ++index) {
    if (Switches[index] != nullptr) {
      Switches[index]->SetTicked(OptionSwitches[index]);
    }
  }
}

void YGMenuLevel::ShowOptions() {
  ShowHeader(Headers[HeaderOptions], "mnoptions");
  ShowMenuWidget(Headers[HeaderOptions], true);
  // The in-game bar and the main bar each have their own options button; the one for the current
  // bar is held down.
  HoldMenuButton(MenuBar[InGame ? BarInGameOptions : BarOptions], true);
  for (YGMenuSlider* slider : Sliders) {
    ShowMenuWidget(slider, true);
  }
  for (YGOptionsCB* box : Switches) {
    ShowMenuWidget(box, true);
  }
  ShowProfileSwitches();
  YGProfileData* profile = ProfileList != nullptr ? ProfileList->GetCurrent() : nullptr;
  // The faders are the machine's: the page shows where they stand now, in
  // the sliders' unit.
  SliderValues[SliderMaster] = GetMasterVolume() + kFaderShift;
  SliderValues[SliderMusic] = GetCDAudioVolume() + kFaderShift;
  // With the master fader at -30 the slider shows 70, and that value is written back into the
  // profile. The profile follows the machine here, not the other way round.
  if (profile != nullptr) {
    profile->MasterVol = SliderValues[SliderMaster];
    profile->MusicVol = SliderValues[SliderMusic];
    SliderValues[SliderEffects] = profile->EffectsVol;
    SliderValues[SliderGameSpeed] = profile->GameSpeed;
    SliderValues[SliderScrollSpeed] = profile->ScrollSpeed;
  } else {
    // Without a profile, these three settings come from the level's fallback fields, the same ones
    // SliderChanged writes when no profile exists.
    SliderValues[SliderEffects] = ProfileEffectsVolume;
    SliderValues[SliderGameSpeed] = ProfileGameSpeed;
    SliderValues[SliderScrollSpeed] = ProfileScrollSpeed;
  }
  for (int32_t index = 0; index < kSliderCount; ++index) {
    if (Sliders[index] != nullptr) {
      Sliders[index]->SetPercent(SliderValues[index]);
    }
  }
}

void YGMenuLevel::SliderChanged(int32_t index, int32_t value) {
  // Indices outside the range are dropped, so the default branch below only ever sees
  // SliderScrollSpeed.
  if (index < 0 || index >= kSliderCount) {
    return;
  }
  SliderValues[index] = value;
  YGProfileData* profile = ProfileList != nullptr ? ProfileList->GetCurrent() : nullptr;
  switch (index) {
    case SliderMaster:
      // A slider value of 70 sets the fader to -30, while the profile keeps the slider's 0..100
      // value.
      SetMasterVolume(value - kFaderShift);
      if (profile != nullptr) {
        profile->MasterVol = value;
      }
      break;
    case SliderMusic:
      SetCDAudioVolume(value - kFaderShift);
      if (profile != nullptr) {
        profile->MusicVol = value;
      }
      break;
    // The remaining settings have no fader. Each goes to the profile when there is one, and
    // otherwise to the level's own field, picked by the conditional lvalue.
    case SliderEffects:
      (profile != nullptr ? profile->EffectsVol : ProfileEffectsVolume) = value;
      break;
    case SliderGameSpeed:
      (profile != nullptr ? profile->GameSpeed : ProfileGameSpeed) = value;
      break;
    default:
      (profile != nullptr ? profile->ScrollSpeed : ProfileScrollSpeed) = value;
      break;
  }
}

void YGMenuLevel::OptionToggled(int32_t index, bool state) {
  if (index < 0 || index >= kSwitchCount) {
    return;
  }
  YGProfileData* profile = ProfileList != nullptr ? ProfileList->GetCurrent() : nullptr;
  // The switch shows the state it ends in.
  auto set = [&](int32_t which, bool ticked) {
    OptionSwitches[which] = ticked;
    if (Switches[which] != nullptr) {
      Switches[which]->SetTicked(ticked);
    }
  };
  // Shadows and gore store the clicked state as it is, since the box already shows it; only the
  // stored flag changes.
  switch (index) {
    case SwitchShadows:
      OptionSwitches[index] = state;
      (profile != nullptr ? profile->Shadows : ProfileShadows) = state;
      break;
    case SwitchGore:
      OptionSwitches[index] = state;
      (profile != nullptr ? profile->Gore : ProfileGore) = state;
      break;
    // Boxes 1 and 4 are forced off and boxes 3 and 5 forced on whatever the click, so a click
    // cannot change them.
    case 1:
    case 4:
      set(index, false);
      break;
    case 3:
    case 5:
      set(index, true);
      break;
    default: {
      // Index 7 gives connection 1. Whichever branch runs, the clicked box ends up ticked:
      // clicking a ticked last box off leaves the profile's Connection alone and ticks the box
      // again.
      const int32_t connection = index - SwitchFirstConnection;
      // The last one takes only a click that turns it on; the other two
      // take either. One of the three is on in every case.
      if (connection < kConnectionCount - 1 || state) {
        (profile != nullptr ? profile->Connection : ProfileConnection) = connection;
        for (int32_t other = 0; other < kConnectionCount; ++other) {
          if (other != connection) {
            set(SwitchFirstConnection + other, false);
          }
        }
      }
      set(index, true);
      break;
    }
  }
}
