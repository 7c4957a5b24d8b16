// The event listener's handlers of the world's events: thing views and their
// actions, containers, speech, selection, panel values and the comms layer's
// text orders.
//
// Every handler runs inside a guard that logs the event with its arguments
// and passes the fault on. The logic's dispatch then logs it once more, with
// the listener's name, and swallows it, so a fault in one event never ends
// the logic's frame.
#include <cstring>
#include <string>

#include "base/DebugFormat.h"
#include "framework/LumoEngine.h"
#include "game/ChatOrder.h"
#include "game/OrderRefusals.h"
#include "game/YG2DSoundController.h"
#include "game/YG2DSoundNode.h"
#include "game/YGEventListener.h"
#include "game/YGGame.h"
#include "game/YGGameLevel.h"
#include "game/YGLevel.h"
#include "game/YGResourceSet.h"
#include "game/YGSpeechController.h"
#include "game/YGThing.h"
#include "game/YGYobbozerzLevel.h"
#include "game/interface/YGExtensionPanel.h"
#include "game/interface/YGInfoPanel.h"
#include "game/interface/YGMiniMap.h"
#include "game/interface/YGPopupWindow.h"
#include "game/interface/YGPubMarkers.h"
#include "game/interface/YGShortcutPanel.h"
#include "game/interface/YGTutorial.h"
#include "game/menus/YGMenuLevel.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/MoveInfo.h"

// The counter goes up on every EventThing call, including calls with null info, a missing resource
// or no running level, because the increment comes before those checks.
uint32_t ThingEventCounter = 0;

namespace {

// Runs one handler; a fault is logged with the text that report writes and
// passed on to the logic's dispatch.
template <typename Report, typename Handler>
void GuardedHandler(Report&& report, Handler&& handler) {
  // The report lambda runs only when the handler throws. It runs before the rethrow, so the
  // handler's own text is logged ahead of the dispatch's.
  try {
    handler();
  } catch (...) {
    report();
    throw;
  }
}

// Null when no Yobbozers level is running or the id has no view; every caller logs or returns on
// null.
YGThing* ViewOf(int32_t id) {
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  return level != nullptr ? level->GetThing(id) : nullptr;
}

// The building type of a pub, and the pub's action that takes its marker
// away.
constexpr int32_t kPubBuilding = 3;
constexpr int32_t kActionPubLost = 2;

bool IsPub(const YGThing& view) { return view.GetBuildingType() == kPubBuilding; }

// Takes every player's marker off the pub's cell.
void RemovePubMarkers(const ThingInfo& pub) {
  if (YGPubMarkers* markers = PubMarkers()) {
    // Every slot is cleared, whether or not a marker was there, so a lost pub shows no one's
    // marker.
    for (int32_t player = 0; player < YGPubMarkers::kPlayerSlots; ++player) {
      markers->RemoveMarker(pub.X, pub.Y, player);
    }
  }
}

// The pub's cell shows its owner's marker, and no other player's: the owner
// may have changed with the unit that went in.
void UpdatePubMarker(const ThingInfo& pub) {
  YGPubMarkers* markers = PubMarkers();
  if (markers == nullptr) {
    return;
  }
  for (int32_t player = 0; player < YGPubMarkers::kPlayerSlots; ++player) {
    // Example: a pub whose owner goes from 2 to 3 has slots 0, 1, 2, 4 and up removed, and then 3
    // added. An unowned pub (Owner 0) keeps no marker, because a marker is never added for 0.
    if (player != pub.Owner) {
      markers->RemoveMarker(pub.X, pub.Y, player);
    }
  }
  if (pub.Owner != 0) {
    markers->AddMarker(pub.X, pub.Y, pub.Owner, pub.GetFacing());
  }
}

// The action kinds the listener reads.
constexpr int32_t kActionDying = 15;
constexpr int32_t kActionHit = 17;
// Speech kinds of the listener's events.
constexpr int32_t kSpeechSelected = 1;
constexpr int32_t kSpeechDying = 5;
constexpr int32_t kSpeechHit = 6;
constexpr int32_t kSpeechEntering = 8;
// A thing of this kind (status bits 24-27) speaks when it enters a
// building; a unit with status bit 10 keeps quiet.
constexpr int32_t kSpeakingKind = 9;
constexpr uint32_t kQuietStatus = 1u << 10;
// EventSpeech kinds.
constexpr int32_t kSpeechTip = 20;
constexpr int32_t kSpeechReport = 21;
constexpr int32_t kSpeechUnit = 3;
constexpr int32_t kSpeechAlarm = 8;
// Player parameters shown by the game.
constexpr int32_t kParameterMoney = 1;
constexpr int32_t kParameterFrags = 2;
constexpr int32_t kParameterArrests = 11;
constexpr int32_t kParameterSecondCounter = 18;
// The in-game menu page a pause shows.
constexpr int32_t kPausePage = 8;

// Moves the thing's mark on the minimap to its cell: the old mark is
// erased, and a thing with a colour is plotted again.
void MarkOnMiniMap(YGThing& view, int32_t x, int32_t y, int32_t orientation) {
  if (MiniMap == nullptr || view.Info == nullptr) {
    return;
  }
  const GroundMap* ground = view.Info->Ground.get();
  // The erase uses the stored previous cell and orientation, so the old mark goes even though the
  // thing has moved.
  if (view.MiniMapMarked) {
    MiniMap->EraseThing(view.MiniMapX, view.MiniMapY, view.MiniMapOrientation, ground);
    view.MiniMapMarked = false;
  }
  const int32_t colour = view.GetColorIndex();
  // A thing with colour 0 stays unmarked; MiniMapMarked stays false, so its next move erases
  // nothing.
  if (colour == 0) {
    return;
  }
  MiniMap->DrawThing(x, y, orientation, ground, colour);
  view.MiniMapMarked = true;
  view.MiniMapX = x;
  view.MiniMapY = y;
  view.MiniMapOrientation = orientation;
}

// The info panel builds its page again when it shows the thing, or, with
// orNothing, when it shows no thing.
void RefreshInfoPanelFor(const YGThing* thing, bool orNothing) {
  if (InfoPanel == nullptr) {
    return;
  }
  const YGThing* subject = InfoPanel->GetSubject();
  // Enter and exit pass orNothing, so a panel that shows nothing is rebuilt too when a container's
  // occupants change.
  if (subject == thing || (orNothing && subject == nullptr)) {
    InfoPanel->ShowSelection();
  }
}

// A building's moves are its states, 0 whole; one that comes back to 0
// was mended (or rebuilt) and its debris goes from the ground.
void ClearDebrisWhenMended(const YGThing& view, int32_t before, int32_t now) {
  constexpr int32_t kWhole = 0;
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  // Example: a building going from move 4 to move 0 has its debris cleared. From 0 to 0, or from 0
  // to 4, nothing is cleared.
  if (level != nullptr && view.Info != nullptr && view.Info->IsBuilding() && before != kWhole && now == kWhole) {
    level->ClearDebrisOf(*view.Info);
  }
}

}  // namespace

// ---- Speech ----

void YGEventListener::Speak(YGThing* view, int32_t speech) {
  // The level's speech controller says it.
  if (view != nullptr && SpeechController != nullptr) {
    SpeechController->Speak(view, speech);
  }
}

// ---- Things ----

void YGEventListener::EventThing(ThingInfo* info, const char* typeName) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventThing(%p) TID=%i\n",
                   static_cast<const void*>(info), info != nullptr ? info->Tid : -1);
      },
      [&] {
        ++ThingEventCounter;
        if (info == nullptr) {
          return;
        }
        // A null type name is looked up as the resource "0".
        const char* name = typeName != nullptr ? typeName : "0";
        YGThingResource* resource =
            LevelResourceSet != nullptr ? LevelResourceSet->GetResource(name) : nullptr;
        if (resource == nullptr) {
          DebugPrint("(INT) Couldn't find resource %s\n", name);
          return;
        }
        YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
        if (level == nullptr) {
          // No view will be made, so the resource just fetched goes back to the set.
          LevelResourceSet->ReleaseResource(resource);
          return;
        }
        // The view joins the level hidden, and this handler never makes it visible.
        auto* view = new YGThing(info, resource);
        level->AddThing(view);
        view->SetVisible(false);
        if (info->Move != nullptr) {
          view->UpdatePosition(info->X, info->Y, info->GetFacing(), info->Move);
        } else {
          // A thing without a move still gets a box from its own origin and size.
          view->SetBox(view->origin.x, view->origin.y, view->size.x, view->size.y);
        }
        MarkOnMiniMap(*view, info->X, info->Y, info->GetFacing());
        if (ShortcutPanel != nullptr && YGShortcutPanel::IsLocalLeader(view)) {
          ShortcutPanel->AddLeader(view);
        }
        if (Tutorial != nullptr) {
          Tutorial->OnUnitsArrived(view);
        }
        // At creation only an owned pub gets a marker; an unowned one gets its marker later
        // through UpdatePubMarker when a unit enters.
        if (IsPub(*view) && info->Owner != 0) {
          if (YGPubMarkers* markers = PubMarkers()) {
            markers->AddMarker(info->X, info->Y, info->Owner, info->GetFacing());
          }
        }
      });
}

void YGEventListener::EventAction(int32_t id, const MoveStep* action) {
  GuardedHandler(
      [&] { DebugPrint("(INT) YGGameLevel: Unhandled exception during EventAction(%i)\n", id); },
      [&] {
        YGThing* view = ViewOf(id);
        if (view == nullptr) {
          DebugPrint("(INT)(EventAction) Thing %i not found\n", id);
          return;
        }
        // A view found with a null action or move is left as it was, including its minimap mark.
        if (action == nullptr || action->move == nullptr) {
          return;
        }
        MarkOnMiniMap(*view, action->x, action->y, action->facing);
        // The previous move id is read before UpdatePosition, so the mend check compares the old
        // state with the new code.
        const int32_t before = view->LastMoveId;
        view->UpdatePosition(action->x, action->y, action->facing, action->move);
        ClearDebrisWhenMended(*view, before, action->move->code);
        RefreshInfoPanelFor(view, false);
        const ThingInfo& info = *view->Info;
        if (info.IsUnit()) {
          // A dying action is spoken only when Hp is not above zero. Example: code 15 with Hp 3.0
          // says nothing, and so does a NaN Hp.
          if (action->move->code == kActionDying && !(info.Hp > 0.0f)) {
            Speak(view, kSpeechDying);
          } else if (action->move->code == kActionHit) {
            Speak(view, kSpeechHit);
          }
        }
        // A pub's lost action takes every player's marker off its cell.
        if (IsPub(*view) && action->move->code == kActionPubLost) {
          RemovePubMarkers(info);
        }
        if (Tutorial != nullptr) {
          Tutorial->OnBuildingChanged(view, action);
        }
      });
}

void YGEventListener::EventEnter(int32_t unitId, int32_t containerId) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventEnter(%i,%i)\n", unitId,
                   containerId);
      },
      [&] {
        YGThing* view = ViewOf(unitId);
        if (view == nullptr) {
          DebugPrint("(INT)(EventEnter)Thing %i not found\n", unitId);
          return;
        }
        YGThing* container = ViewOf(containerId);
        if (container == nullptr) {
          DebugPrint("(INT)(EventEnter)Container %i not found\n", containerId);
          return;
        }
        const ThingInfo& info = *view->Info;
        // The thing's kind is status bits 24 to 27. Example: Status 0x09000000 gives kind 9, which
        // speaks on entering unless the container is a vehicle. Bit 10 silences only units.
        const bool quietUnit = info.IsUnit() && (info.Status & kQuietStatus) != 0;
        if (static_cast<int32_t>((info.Status >> 24) & 15u) == kSpeakingKind &&
            !container->Info->IsVehicle() && !quietUnit) {
          Speak(view, kSpeechEntering);
        }
        // The pub's marker follows the owner in its info, which may have changed with the unit
        // going in.
        if (IsPub(*container)) {
          UpdatePubMarker(*container->Info);
        }
        container->AddOccupant(view);
        view->SetContainer(container);
        // An occupant is hidden inside its container; EventExit shows it again.
        view->SetVisible(false);
        RefreshInfoPanelFor(container, true);
        if (Tutorial != nullptr) {
          Tutorial->OnContainerChange(view, container, true);
        }
      });
}

void YGEventListener::EventExit(int32_t unitId, int32_t containerId) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventExit(%i,%i)\n", unitId,
                   containerId);
      },
      [&] {
        YGThing* view = ViewOf(unitId);
        if (view == nullptr) {
          DebugPrint("(INT)(EventExit)Thing %i not found\n", unitId);
          return;
        }
        YGThing* container = ViewOf(containerId);
        if (container == nullptr) {
          DebugPrint("(INT)(EventExit)Container %i not found\n", containerId);
          return;
        }
        container->RemoveOccupant(view);
        view->SetContainer(nullptr);
        view->SetVisible(true);
        // The container's page is rebuilt after the occupant is removed, so it lists only those
        // left inside.
        RefreshInfoPanelFor(container, true);
        if (Tutorial != nullptr) {
          Tutorial->OnContainerChange(view, container, false);
        }
      });
}

// ---- Speech and selection ----

void YGEventListener::EventSpeech(int32_t first, int32_t thingId, int32_t kind, int32_t value) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventSpeech(%i,%i,%i,%i)\n",
                   first, thingId, kind, value);
      },
      [&] {
        switch (kind) {
          case kSpeechTip:
            // A tip is dropped, with only a log line, when no extension panel exists.
            if (ExtensionPanel == nullptr) {
              DebugPrint("*** Trigger not implemented yet (%d)\n", value);
              return;
            }
            ExtensionPanel->QueueTip(value);
            return;
          case kSpeechReport:
            if (MenuLevel != nullptr) {
              MenuLevel->SetReportValue(thingId, value);
            }
            return;
          case kSpeechUnit: {
            // A lad answers the player's order; a step he picks himself (an
            // idle stroll, a fight of his own) goes unsaid.
            if (!OrderRefusals::Taking()) {
              return;
            }
            YGThing* view = ViewOf(thingId);
            // Only the local player's own units answer.
            if (view == nullptr || !view->Info->IsUnit() || view->Info->Owner != LoadedLocalPlayer()) {
              return;
            }
            // Example: value 8 gives saying 3. Value 7 maps to 0, so nothing is said.
            const int32_t speech = UnitSpeechFor(value);
            if (speech != 0) {
              Speak(view, speech);
            }
            return;
          }
          case YLEventListener::kOrderRefusedMessage:
          case YLEventListener::kOrderTakenUpMessage:
          case YLEventListener::kOrderGivenUpMessage:
            // A lad's answer to a step the local player gave at the
            // controls: the subject is the step's target.
            if (first == 0 || first != LoadedLocalPlayer()) {
              return;
            }
            // A refusal, a give-up and a take-up each go to their own OrderRefusals entry, keyed
            // by the value and the target thing.
            if (kind == YLEventListener::kOrderRefusedMessage) {
              OrderRefusals::Heard(value, thingId);
            } else if (kind == YLEventListener::kOrderGivenUpMessage) {
              OrderRefusals::GivenUp(value, thingId);
            } else {
              OrderRefusals::TakenUp(value, thingId);
            }
            return;
          case kSpeechAlarm:
            PlayAlarm(thingId);
            return;
          default:
            return;
        }
      });
}

// Only values 5, 8, 10 and 15 have a saying: 2, 3, 4 and 10. Every other value gives 0.
int32_t YGEventListener::UnitSpeechFor(int32_t value) {
  switch (value) {
    case 5:
      return 2;
    case 8:
      return 3;
    case 10:
      return 4;
    case 15:
      return 10;
    default:
      return 0;
  }
}

void YGEventListener::PlayAlarm(int32_t thingId) {
  YGThing* view = ViewOf(thingId);
  if (view == nullptr || SoundController == nullptr) {
    return;
  }
  if (auto* alarm = dynamic_cast<YG2DSoundNode*>(SoundController->FindByName("Alarm"))) {
    // A cell becomes a sound position at 20 units across and 10 down. Example: cell (3, 4) plays
    // at (60, 40) at full volume.
    alarm->PlayAt(view->Info->X * 20, view->Info->Y * 10, 1.0f, nullptr);
  }
}

void YGEventListener::EventSelection(int32_t player, int32_t id, int32_t selected) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventSelection(%i,%i,%i)\n",
                   player, id, selected);
      },
      [&] {
        // Selections of other players change nothing here.
        if (player != LoadedLocalPlayer()) {
          return;
        }
        YGThing* view = ViewOf(id);
        if (view == nullptr) {
          DebugPrint("(INT) Selected unknown unit %i\n", id);
          return;
        }
        // The old state is read before SetSelection, so selecting an already selected unit does
        // not speak again.
        const bool wasSelected = view->IsSelected();
        view->SetSelection(selected != 0);
        // The selection list is kept only when the current game level is a YGGameLevel.
        if (auto* level = dynamic_cast<YGGameLevel*>(GameLevel)) {
          if (selected != 0) {
            level->AddToSelectionList(id);
          } else {
            level->RemoveFromSelectionList(id);
          }
        }
        if (selected != 0 && !wasSelected) {
          Speak(view, kSpeechSelected);
        }
        if (InfoPanel != nullptr) {
          // A unit of the player shown alone goes when it leaves the
          // selection; buildings and other players' units stay.
          if (selected == 0 && InfoPanel->Subject == view) {
            // A deselected unit that the panel showed alone is dropped before the panel rebuilds
            // from the selection.
            InfoPanel->ShowThing(nullptr, false);
          }
          InfoPanel->ShowSelection();
        }
      });
}

// ---- Effects ----

void YGEventListener::EventGore(int32_t x, int32_t y, float amount, int32_t kind) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventGore(%i,%i,%f,%i)\n", x, y,
                   static_cast<double>(amount), kind);
      },
      [&] {
        if (YGYobbozerzLevel* level = YGYobbozerzLevel::Running()) {
          level->AddGore(x, y, kind, amount);
        }
      });
}

void YGEventListener::EventSplat(int32_t x, int32_t y, float amount, int32_t kind) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventSplat(%i,%i,%f,%i)\n", x, y,
                   static_cast<double>(amount), kind);
      },
      [&] {
        if (YGYobbozerzLevel* level = YGYobbozerzLevel::Running()) {
          level->AddEffect(x, y, amount, kind);
        }
      });
}

void YGEventListener::EventProjectile(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                                      int32_t kind) {
  GuardedHandler(
      [&] {
        DebugPrint(
            "(INT) YGGameLevel: Unhandled exception during EventProjectile(%i,%i,%i,%i,%i)\n",
            fromX, fromY, toX, toY, kind);
      },
      [&] {
        if (YGYobbozerzLevel* level = YGYobbozerzLevel::Running()) {
          level->AddProjectile(fromX, fromY, toX, toY, kind);
        }
      });
}

// ---- Panel values ----

void YGEventListener::EventParameter(int32_t player, ParamEnum parameter, int32_t value) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventParameter(%i,%i,%i)\n",
                   player, parameter, value);
      },
      [&] {
        if (player != LoadedLocalPlayer()) {
          return;
        }
        // Money reaches the game level's display only for the local player, checked above.
        if (parameter == kParameterMoney) {
          if (auto* level = dynamic_cast<YGGameLevel*>(GameLevel)) {
            level->SetMoney(value);
          }
          // Prices on the building pages follow the money.
          if (InfoPanel != nullptr && InfoPanel->GetSubject() != nullptr &&
              InfoPanel->GetSubject()->GetBuildingType() != 0) {
            InfoPanel->ShowSelection();
          }
        } else if (parameter == kParameterFrags && ExtensionPanel != nullptr) {
          // Frags, the second counter and arrests go only to panels that exist. Other parameters
          // are ignored.
          ExtensionPanel->ShowFrags(value);
        } else if (parameter == kParameterSecondCounter && ExtensionPanel != nullptr) {
          ExtensionPanel->ShowSecondCounter(value);
        } else if (parameter == kParameterArrests && Tutorial != nullptr) {
          Tutorial->OnArrests(value);
        }
      });
}

void YGEventListener::EventTimer(int32_t player, int32_t framesLeft, const char* label) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventTimer(%i,%i)\n", player,
                   framesLeft);
      },
      [&] {
        (void)label;
        if (ExtensionPanel != nullptr) {
          ExtensionPanel->SetTimerFrames(framesLeft);
        }
      });
}

// ---- Text orders of the comms layer ----

void YGEventListener::EventUnknownOrder(int32_t length, const void* payload) {
  GuardedHandler(
      [&] {
        DebugPrint("(INT) YGGameLevel: Unhandled exception during EventUnknownOrder(%i)\n", length);
      },
      [&] {
        const auto* bytes = static_cast<const char*>(payload);
        // An empty or null payload is ignored. 'C' and 'P' read only the first byte.
        if (bytes == nullptr || length < 1) {
          return;
        }
        switch (bytes[0]) {
          case 'C':
            if (Engine != nullptr && GameLevel != nullptr) {
              // Going on requests the game level again, which leaves the menu a pause opened.
              Engine->RequestLevel(GameLevel);
            }
            return;
          case 'P':
            // Player 1 gets the in-game menu at the pause page, while every other player gets the
            // paused popup.
            if (LoadedLocalPlayer() == 1) {
              if (Game != nullptr) {
                Game->StartMenu(true, 0, 0, kPausePage);
              }
            } else if (PopupWindow != nullptr) {
              PopupWindow->ShowPaused();
            }
            return;
          case 'S': {
            int32_t player = 0;
            std::string text;
            // A chat order that ReadChatOrder cannot read adds no line.
            if (ReadChatOrder(length, payload, player, text)) {
              ChatLine(player, text);
            }
            return;
          }
          default:
            return;
        }
      });
}

void YGEventListener::ChatLine(int32_t player, const std::string& text) {
  if (ExtensionPanel != nullptr) {
    // Without an extension panel the chat line is lost.
    ExtensionPanel->AddChatLine(text.c_str(), player);
  }
}
