/*
 * Runs the pub's inside page and its recruit button. Create builds the page's items once, and
 * Update and its helpers use them, so Create must come first. Choosing a type goes through
 * SetUnitType, which stores it and reruns Update. Update shows the beer hand-out, then either
 * shows a type's figures, price and buy button or hides them. The buy button rechecks CanBuy every
 * frame, and a press either sends a buy order or tells the Refusal text.
 */
#include "game/interface/YGInfoPubInternals.h"

#include "base/DebugFormat.h"
#include "framework/LumoSequenceList.h"
#include "game/OrderRefusals.h"
#include "framework/LumoSprite.h"
#include "game/YGLevel.h"
#include "game/YGThing.h"
#include "game/interface/InterfaceLooks.h"
#include "game/interface/YGBeerSlider.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGInfoUnitData.h"
#include "game/interface/YGPubIcon.h"
#include "game/interface/YGPubRoundBell.h"
#include "game/interface/YGTutorial.h"
#include "logic/core/BuildingInfo.h"
#include "logic/core/LogicQueries.h"
#include "logic/core/OrderBuilders.h"

namespace {

constexpr int32_t kPubType = 3;

YGInfoPubInternals* PubPage() {
  return InfoPageAs<YGInfoPubInternals>(YGInfoPanel::kPubInternals);
}

}  // namespace

// ---- The recruit button ----

bool YGInfoBuyButton::CanBuy() {
  // Refusal returns empty both when the recruit can be bought and when there is nothing to buy.
  // The same subject, page and type test therefore runs here first, so the second case gives
  // false.
  YGThing* subject = InfoSubject();
  YGInfoPubInternals* page = PubPage();
  if (subject == nullptr || subject->Info == nullptr || page == nullptr || page->UnitType == 0) {
    return false;
  }
  return Refusal().empty();
}

std::string YGInfoBuyButton::Refusal() {
  YGThing* subject = InfoSubject();
  YGInfoPubInternals* page = PubPage();
  if (subject == nullptr || subject->Info == nullptr || page == nullptr || page->UnitType == 0) {
    return {};
  }
  // The reasons are tested in order and the first that holds is returned: not a shop, none of the
  // type left, then too little money. With a cost of 300 and 250 money, the text ends "he costs
  // $300."
  const auto* pub = subject->Info->AsPubInfo();
  if (!subject->Info->IsShop() || pub == nullptr) {
    return "Recruit refused: nobody is recruited here now.";
  }
  if (pub->CountAvailableHC(page->UnitType) <= 0) {
    return "Recruit refused: this pub has none of them left, pick another face.";
  }
  const int32_t cost = GetUnitCost(page->UnitType);
  if (Money() < cost) {
    return "Recruit refused: not enough money, he costs $" + std::to_string(cost) + ".";
  }
  return {};
}

void YGInfoBuyButton::OnSelectFrame() {
  YGInfoOrderButton::OnSelectFrame();
  // Enable and Disable are called only when the result differs from the present state.
  const bool can = CanBuy();
  if (can && !Enabled) {
    Enable();
  } else if (!can && Enabled) {
    Disable();
  }
}

bool YGInfoBuyButton::OnMouseDown(tInputEvent*) {
  YGInfoPubInternals* page = PubPage();
  if (page == nullptr || page->Subject == nullptr) {
    return true;
  }
  if (!Enabled) {
    // A press that buys nothing says why rather than nothing.
    if (const std::string refusal = Refusal(); !refusal.empty()) {
      OrderRefusals::Tell(refusal);
    }
    return true;
  }
  try {
    // Without a tutorial, any enabled press buys; a tutorial that refuses leaves the press with no
    // effect and no warning. Exceptions are logged with the chosen type and thrown on.
    if (Tutorial == nullptr || Tutorial->AllowBuy(page->Subject, page->UnitType)) {
      Hand(GenerateBuyOrder(LoadedLocalPlayer(), InfoThingId(page->Subject), page->UnitType));
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGInfoBuyButton::OnMouseDown() (UnitType=%d)\n",
               static_cast<int>(page->UnitType));
    throw;
  }
  return true;
}

// ---- The page ----

const char* YGInfoPubInternals::SpecialCaption(int32_t unitType) {
  // The table is indexed by unit type minus one. Type 3 has no caption, type 4 gives
  // "IFBIPSPECBOMB", and types outside 1-12 give null.
  static constexpr const char* kCaptions[] = {
      "IFBIPSPECBREAKIN", "IFBIPSPECRAVE",  nullptr,           "IFBIPSPECBOMB",
      "IFBIPSPECARREST",  "IFBIPSPECTEARGASS", "IFBIPSPECDRIVE", "IFBIPSPECBERSERK",
      "IFBIPSPECCLEAR",   "IFBIPSPECDOPE",  "IFBIPSPECFLIRT",  "IFBIPSPECMOLOTOV"};
  if (unitType < 1 || unitType > 12) {
    return nullptr;
  }
  return kCaptions[unitType - 1];
}

void YGInfoPubInternals::Create() {
  YGInfoBuildingInternals::Create();
  // The base page is created on every call, but this page's own items only once: a set BuyButton
  // means they exist.
  if (BuyButton != nullptr) {
    return;
  }
  BeerPriceText.Create(277, 36, 36, 14, Font7W());
  BeerCaptions[0] = AddInfoPicture("IFBIPHANDOUTBEER", 226, 75);
  BeerCaptions[1] = AddInfoPicture("IFBIPROUND", 278, 26);
  BuyButton = new YGInfoBuyButton;
  BuyButton->DefineOrder(16, 36, true, "BTTreca", "BTTrecb", "BTTrecc", "bttlarge");
  Slider = new YGBeerSlider;
  AddItem(Slider);
  Slider->SetPosition(236, 57);
  Slider->Populate();
  Slider->Enable();
  Slider->PreventAnimation();
  Bell = new YGPubRoundBell;
  Bell->DefineOrder(245, 20, true, "bella", "bellb", "bellc", "bell");
  // The icons' places follow the order of kRecruitTypeList, and each icon carries its unit type.
  static constexpr int32_t kIconPlaces[kRecruitTypes][2] = {{119, 27}, {153, 27}, {188, 27}, {133, 69}, {174, 69}};
  for (int32_t index = 0; index < kRecruitTypes; ++index) {
    Icons[index] = new YGPubIcon(kRecruitTypeList[index]);
    Icons[index]->DefineOrder(kIconPlaces[index][0], kIconPlaces[index][1], true, nullptr, nullptr, nullptr,
                              "bttsmall");
  }
  Portrait = AddInfoPicture(nullptr, 72, 27);
  NoneChosenCaption = AddInfoPicture("IFBIPNONESELECTED", 9, 43);
  FigureCaptions[0] = AddInfoPicture("IFBIPATTACK", 8, 73);
  FigureCaptions[1] = AddInfoPicture("IFBIPDEFENSE", 8, 83);
  FigureCaptions[2] = AddInfoPicture("IFBIPSPECIAL", 8, 93);
  AttackText.Create(56, 74, 40, 9, Font7W());
  DefenceText.Create(56, 84, 40, 9, Font7W());
  SpecialLabel = AddInfoPicture(nullptr, 57, 93);
  // Only types with a caption get a look, so entries 0 and 3 stay null, and ShowChosenType hides
  // the label for type 3.
  for (int32_t type = 1; type <= 12; ++type) {
    if (const char* caption = SpecialCaption(type)) {
      SpecialLooks[type] = AppendInterfaceLook(*SpecialLabel, caption, 0, 0, -1);
    }
  }
  PriceText.Create(73, 59, 30, 14, Font7W());
}

void YGInfoPubInternals::SetUnitType(int32_t unitType) {
  // Any value is stored; Update treats values outside 1-12 as no choice.
  UnitType = unitType;
  Update();
}

void YGInfoPubInternals::Update() {
  try {
    ShowFrame();
    // The frame is shown even when the subject is missing or is not a pub; only the rest of the
    // page is skipped.
    if (Subject == nullptr || Subject->GetBuildingType() != kPubType) {
      return;
    }
    ShowItem(NoneChosenCaption, true);
    SetTitleMid("IFBIPTITMID");
    BeerPriceText.Show(InfoFormat("$%d", static_cast<int>(Subject->ShopCounter)));
    ShowItem(BeerCaptions[0], true);
    ShowItem(BeerCaptions[1], true);
    // The chosen type's icon is disabled and the others are enabled. With no choice every icon is
    // enabled, since no listed type is 0.
    for (YGPubIcon* icon : Icons) {
      ShowItem(icon, true);
      if (icon->UnitType == UnitType) {
        icon->Disable();
      } else {
        icon->Enable();
      }
    }
    // The slider and the beer price text both show ShopCounter.
    Slider->SetAmount(Subject->ShopCounter);
    ShowItem(Slider, true);
    ShowItem(Bell, true);
    if (UnitType >= 1 && UnitType <= 12) {
      ShowChosenType(UnitType);
    } else {
      HideChosenType();
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGInfoPubInternals::Update()\n");
    throw;
  }
}

void YGInfoPubInternals::ShowChosenType(int32_t type) {
  ShowItem(NoneChosenCaption, false);
  ShowItem(BuyButton, true);
  // The button's state is set at once here, instead of at its next frame.
  if (YGInfoBuyButton::CanBuy()) {
    BuyButton->Enable();
  } else {
    BuyButton->Disable();
  }
  SetTitleLeft(YGInfoUnitData::TypeCaption(type));
  for (LumoSprite* caption : FigureCaptions) {
    ShowItem(caption, true);
  }
  // The figures come from the type's first weapon and its armour, scaled by 100 and truncated:
  // damages of 0.25 and 0.5 show "25/50".
  AttackText.Show(InfoFormat("%d/%d", static_cast<int>(GetWeaponHealthDamage(type, 0) * 100.0f),
                             static_cast<int>(GetWeaponConsDamage(type, 0) * 100.0f)));
  DefenceText.Show(InfoFormat("%d", static_cast<int>(GetUnitArmor(type) * 100.0f)));
  if (SpecialLooks[type] != nullptr) {
    SpecialLabel->SetSequence(SpecialLooks[type]);
    ShowItem(SpecialLabel, true);
  } else {
    ShowItem(SpecialLabel, false);
  }
  PriceText.Show(InfoFormat("$%d", static_cast<int>(GetUnitCost(type))));
  // Without a portrait, the previous sequence stays but the picture is hidden.
  LumoSequenceList* portrait = InfoPanel != nullptr ? InfoPanel->GetUnitPortrait(type, 0) : nullptr;
  if (portrait != nullptr) {
    Portrait->SetSequence(portrait);
  }
  ShowItem(Portrait, portrait != nullptr);
}

void YGInfoPubInternals::HideChosenType() {
  // Hidden, the button tests nothing: it stays disabled until a type is
  // chosen.
  BuyButton->Disable();
  ShowItem(BuyButton, false);
  SetTitleLeft(nullptr);
  for (LumoSprite* caption : FigureCaptions) {
    ShowItem(caption, false);
  }
  AttackText.Hide();
  DefenceText.Hide();
  ShowItem(SpecialLabel, false);
  PriceText.Hide();
  ShowItem(Portrait, false);
}
