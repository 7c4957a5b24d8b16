// The game level's pointer, message window, pop-up window and score board:
// made while the level populates, items of the level from then on,
// forgotten when it is freed.
#include <string>

#include "framework/LumoCell.h"
#include "game/YGGameLevel.h"
#include "game/ThingRecordQueries.h"
#include "game/YGThing.h"
#include "game/interface/YGMessageWindow.h"
#include "game/interface/YGMouse.h"
#include "game/interface/YGPopupMenu.h"
#include "game/interface/YGPopupWindow.h"
#include "game/interface/YGScoreBoard.h"
#include "logic/core/ThingInfo.h"

namespace {

// The pointer a thing's default command (what a right click on it gives)
// shows: none the plain pointer, an attack the attack pointer, any other
// command the select pointer.
int32_t PointerOfShape(int32_t shape) {
  constexpr int32_t kAttackCommand = 3;
  if (shape == 0) {
    return YGMouse::kDefaultPointer;
  }
  return shape == kAttackCommand ? YGMouse::kAttackPointer : YGMouse::kSelectPointer;
}

}  // namespace

void YGGameLevel::CreateMessageWindow() {
  auto* window = new YGMessageWindow;
  MessageWindow = window;
  Append(window);
  window->Populate();
}

void YGGameLevel::CreatePopupWindow() {
  auto* window = new YGPopupWindow;
  PopupWindow = window;
  Append(window);
  window->Populate();
  window->PreventAnimation();
}

LumoCell* YGGameLevel::CreateScreenCell() {
  auto* cell = new LumoCell;
  Append(cell);
  cell->Populate();
  cell->SetViewport(0, 0, GameScreenWidth, GameScreenHeight);
  return cell;
}

void YGGameLevel::CreateMouse(LumoCell* screen) {
  auto* mouse = new YGMouse;
  MousePointer = mouse;
  screen->Append(mouse);
  mouse->Populate();
}

void YGGameLevel::CreateScoreBoard(LumoCell* screen) {
  OwnScoreBoard = std::make_unique<YGScoreBoard>(screen);
  ScoreBoard = OwnScoreBoard.get();
  OwnScoreBoard->Build();
}

void YGGameLevel::RunScoreBoard() {
  if (ScoreBoard != nullptr) {
    ScoreBoard->Show();
    ScoreBoard->Update();
  }
}

void YGGameLevel::ShowPointerOf(YGThing* thing) {
  if (MousePointer == nullptr) {
    return;
  }
  if (thing == nullptr || thing->Info == nullptr) {
    MousePointer->SetPointer(YGMouse::kDefaultPointer);
    MousePointer->SetTooltip(nullptr);
    return;
  }
  MousePointer->SetPointer(PointerOfShape(YGPopupMenu::DefaultOf(thing)));
  MousePointer->SetTooltip(PointerNameOf(*thing).c_str());
}

std::string YGGameLevel::PointerNameOf(YGThing& thing) {
  const char* name = thing.GetName();
  std::string named = name != nullptr ? name : "";
  // A wreck is named as one: its pointer is plain, and the tooltip says
  // why nothing is offered there.
  if (const char* condition = thing.Info != nullptr ? BuildingConditionWord(*thing.Info) : nullptr) {
    named += std::string(" - ") + condition;
  } else if (const char* looters = thing.Info != nullptr ? HotelLootWord(*thing.Info) : nullptr) {
    // Broken open, a hotel still offers the gang no loot: the tooltip
    // says whose it is.
    named += std::string(" - ") + looters;
  } else if (const char* broken = thing.Info != nullptr ? StreetThingConditionWord(*thing.Info, thing.LastMoveId)
                                                        : nullptr) {
    // A lamp or a crate broken already offers nothing: the tooltip says why.
    named += std::string(" - ") + broken;
  }
  return named;
}

void YGGameLevel::ForgetScreenParts() {
  MessageWindow = nullptr;
  MousePointer = nullptr;
  PopupWindow = nullptr;
  OwnScoreBoard.reset();
}
