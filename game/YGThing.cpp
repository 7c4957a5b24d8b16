/*
 * Builds and keeps the view of one logic thing. The constructor works out the box from the
 * resource around the cell centre and makes the appearance. Selection marks, visibility and
 * containers are switched in the thing layer, and a module-wide list tracks which views are
 * selected. Logic moves are turned into a box that spans the move, an animation, a move sound or a
 * chant. Questions about names, drivers, pointer shapes and commands are answered by gathering
 * facts from this view and passing them to shared table functions.
 */
#include "game/YGThing.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/DebugFormat.h"
#include "base/IntClamp.h"
#include "base/LumoNode.h"
#include "game/ThingCommandTables.h"
#include "game/ThingRecordQueries.h"
#include "game/YGAppearance.h"
#include "game/YGCellPixels.h"
#include "game/YGChantController.h"
#include "game/YGLevel.h"
#include "game/YGSelectionMark.h"
#include "game/YGThingLayer.h"
#include "game/YGThingResource.h"
#include "game/YGYobbozerzLevel.h"
#include "logic/core/ContainerInfo.h"
#include "logic/core/ThingInfo.h"
#include "logic/world/MoveInfo.h"
#include "navigation/YLKnowledgeMap.h"

namespace {

constexpr int32_t kShopCounter = 50;

// The leaders of the local player made so far in this game.
int32_t leaderCounter = 0;

// Null when no level is running or the level has no view with that id.
YGThing* ViewOfId(int32_t id) {
  YGYobbozerzLevel* level = YGYobbozerzLevel::Running();
  return level != nullptr ? level->GetThing(id) : nullptr;
}

// Occupant nodes store the view pointer in Data; see AddOccupant.
YGThing* ViewOfNode(const LumoNode* node) { return reinterpret_cast<YGThing*>(node->Data); }

// The look's box around a point; a look without frames (its box unset) is
// the bare point.
void LookBox(const YGThingResource& look, int32_t x, int32_t y, int32_t& left, int32_t& top, int32_t& width,
             int32_t& height) {
  // A box with Min greater than Max on either axis counts as unset.
  if (look.MinX > look.MaxX || look.MinY > look.MaxY) {
    left = x;
    top = y;
    width = 0;
    height = 0;
    return;
  }
  // Widened to 64 bits so that large offsets clamp instead of wrapping. MinX -8, MaxX 12 and x 50
  // give left 42 and width 20.
  left = ClampToInt32(int64_t{look.MinX} + x);
  top = ClampToInt32(int64_t{look.MinY} + y);
  width = ClampToInt32(int64_t{look.MaxX} - look.MinX);
  height = ClampToInt32(int64_t{look.MaxY} - look.MinY);
}

}  // namespace

void YGThing::ResetLeaderNumbers() { leaderCounter = 0; }

YGThing::YGThing(ThingInfo* info, YGThingResource* resource)
    : Info(info), Resource(resource), Occupants(new LumoList) {
  try {
    // The centre of the thing's cell in pixels: cell X 3 gives 3 * kCellPixelWidth +
    // kCellPixelWidth / 2.
    const int32_t centreX = info->X * kCellPixelWidth + kCellPixelWidth / 2;
    const int32_t centreY = info->Y * kCellPixelHeight + kCellPixelHeight / 2;
    if (resource != nullptr) {
      int32_t left = 0;
      int32_t top = 0;
      int32_t width = 0;
      int32_t height = 0;
      LookBox(*resource, centreX, centreY, left, top, width, height);
      origin = Point(left, top);
      size = Point(width, height);
      CreateAppearance();
    } else {
      origin = Point(centreX, centreY);
      size = Point(0, 0);
    }
    Highlight = 0;
    ShopCounter = info->IsShop() ? kShopCounter : 0;
    CreationZ = info->Z;
    // Only leaders owned by the local player consume a number; the first such leader gets 1.
    LeaderNumber = info->IsLeader() && info->Owner == LoadedLocalPlayer() ? ++leaderCounter : 0;
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGThing::YGThing(%p,%p)\n", DebugAddress(info),
               DebugAddress(resource));
    // An appearance made before the failure is taken down again before the exception goes on.
    DeleteAppearance();
    throw;
  }
}

YGThing::~YGThing() {
  DeleteMark();
  DeleteAppearance();
}

void YGThing::OnFree() {
  // The occupant list goes first, then the mark and the appearance, and only after them the base
  // class.
  Occupants.reset();
  DeleteMark();
  DeleteAppearance();
  YGViewThing::OnFree();
}

void YGThing::OnAbortReferenceTo(LumoObject* other) {
  YGViewThing::OnAbortReferenceTo(other);
  if (other == nullptr) {
    return;
  }
  if (other == Appearance) {
    Appearance = nullptr;
  }
  if (other == Mark) {
    // Goes through SetMark so that the view also leaves the selected list.
    SetMark(nullptr);
  }
}

sRGB YGThing::GetDebugColour() const {
  if (Info != nullptr && Info->IsBuilding()) {
    return sRGB{255, 0, 0};  // blue
  }
  if (Info != nullptr && Info->IsUnit()) {
    return sRGB{0, 255, 255};  // yellow
  }
  return YGViewThing::GetDebugColour();
}

namespace {

std::vector<YGThing*>& SelectedThingViews() {
  // A function-local static, so the list exists before its first use.
  static std::vector<YGThing*> views;
  return views;
}

}  // namespace

const std::vector<YGThing*>& YGThing::SelectedViews() { return SelectedThingViews(); }

void YGThing::SetMark(YGSelectionMark* mark) {
  std::vector<YGThing*>& views = SelectedThingViews();
  // The list changes only when a mark appears where there was none, or disappears; swapping one
  // mark for another leaves it as it is.
  if (Mark == nullptr && mark != nullptr) {
    views.push_back(this);
  } else if (Mark != nullptr && mark == nullptr) {
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
  }
  Mark = mark;
}

void YGThing::DeleteMark() {
  YGSelectionMark* mark = Mark;
  if (mark == nullptr) {
    return;
  }
  // The view leaves the selected list before the mark is unlinked from the appearance, the sort
  // and its parent, and only then is it destroyed.
  SetMark(nullptr);
  RemoveReference(mark);
  if (Appearance != nullptr && Appearance->SelectionMark == mark) {
    Appearance->SetSelectionMark(nullptr);
  }
  if (ThingLayer != nullptr) {
    ThingLayer->RemoveSorted(mark);
  }
  if (mark->parent != nullptr) {
    mark->parent->Remove(mark);
  }
  DestroyObject(mark);
}

void YGThing::DeleteAppearance() {
  YGAppearance* appearance = Appearance;
  if (appearance == nullptr) {
    return;
  }
  Appearance = nullptr;
  RemoveReference(appearance);
  if (ThingLayer != nullptr && appearance->parent == ThingLayer) {
    // The layer's sort must not keep the appearance it no longer holds.
    Appearance = appearance;
    ThingLayer->RemoveVisible(this);
    Appearance = nullptr;
  }
  if (appearance->parent != nullptr) {
    appearance->parent->Remove(appearance);
  }
  // Runs after the appearance leaves its parent, so its body parts follow it out.
  appearance->AttachSprites();
  DestroyObject(appearance);
}

void YGThing::CreateAppearance() {
  if (Appearance != nullptr) {
    return;
  }
  if (Resource == nullptr) {
    DebugPrint("(INT) No resource found for thing %i\n", Info->Tid);
    return;
  }
  try {
    // The appearance is appended to the layer while it populates and is placed at the cell centre.
    auto* appearance = new YGAppearance(this, Info, Resource);
    Appearance = appearance;
    AddReference(appearance);
    if (ThingLayer != nullptr) {
      ThingLayer->Append(appearance);
    }
    appearance->Populate();
    appearance->SetPlace(Info->X * kCellPixelWidth + kCellPixelWidth / 2, Info->Y * kCellPixelHeight + kCellPixelHeight / 2);
    // It is then taken out again, because AddVisible only inserts an appearance that has no
    // parent.
    if (appearance->parent != nullptr) {
      appearance->parent->Remove(appearance);
    }
    appearance->AttachSprites();
    Visible = 1;
  } catch (...) {
    // Unlike the other handlers, this one logs the failure and does not pass it on.
    DebugPrint("(INT) Unhandled exception during YGThing::CreateAppearance()\n");
  }
}

void YGThing::SetVisible(bool visible) {
  // A contained thing is never shown, although it can still be hidden.
  if (visible == (InView != 0) || (visible && Container != nullptr)) {
    return;
  }
  try {
    YGViewThing::SetVisible(visible);
    if (visible) {
      if (ThingLayer != nullptr) {
        ThingLayer->AddVisible(this);
      }
      if (Appearance != nullptr) {
        Appearance->SetVisible(true);
      }
      return;
    }
    if (ThingLayer != nullptr) {
      ThingLayer->RemoveVisible(this);
    }
    if (YGYobbozerzLevel* level = YGYobbozerzLevel::Running()) {
      // Passes 0 for this view, so the level stops treating the pointer as resting on it.
      level->PointThing(this, 0);
    }
    if (Appearance != nullptr) {
      Appearance->SetVisible(false);
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGThing::SetVisible(%i)\n", visible ? 1 : 0);
    throw;
  }
}

void YGThing::SetSelection(bool selected) {
  try {
    if (selected) {
      if (Mark != nullptr) {
        return;
      }
      // The mark is created only when there is none; SetMark adds the view to the selected list
      // before the reference is taken.
      auto* mark = new YGSelectionMark(Info, SelectionResource);
      SetMark(mark);
      AddReference(mark);
      if (ThingLayer != nullptr) {
        ThingLayer->Append(mark);
      }
      mark->Populate();
      if (Appearance != nullptr) {
        Appearance->SetSelectionMark(mark);
      }
      // The mark of a thing inside a container starts out invisible.
      mark->SetInvisible(Container != nullptr);
      return;
    }
    DeleteMark();
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGThing::SetSelection(%i)\n", selected ? 1 : 0);
    throw;
  }
}

void YGThing::SetContainer(YGThing* container) {
  try {
    // Set before the appearance and the mark are switched; a null container shows both again.
    Container = container;
    const bool hidden = container != nullptr;
    if (Appearance != nullptr) {
      Appearance->SetInvisible(hidden);
    }
    if (Mark != nullptr) {
      Mark->SetInvisible(hidden);
    }
  } catch (...) {
    DebugPrint("(INT) Unhandled exception during YGThing::Container(%p)\n", static_cast<const void*>(container));
    throw;
  }
}

void YGThing::AnimateAction(int32_t elapsed, int32_t cellX, int32_t cellY, int32_t direction, const MoveInfo* move) {
  if (Appearance == nullptr || move == nullptr) {
    return;
  }
  Appearance->PlayAction(elapsed, cellX, cellY, direction, move, YGAppearance::AnimationKind(*Info, *move),
                         GetColorIndex());
}

void YGThing::UpdatePosition(int32_t cellX, int32_t cellY, int32_t direction, const MoveInfo* move) {
  if (move == nullptr || Appearance == nullptr) {
    return;
  }
  const int32_t previous = LastMoveId;
  LastMoveId = move->code;
  // A looping sound (Repeats -1) follows the appearance while the move code stays the same, and is
  // stopped when it changes.
  if (LumoSoundNode* sound = Appearance->CurrentSound; sound != nullptr && sound->Repeats == -1) {
    if (LastMoveId == previous) {
      Appearance->PlaceSound(Appearance->Left, Appearance->Top);
    } else {
      Appearance->StopSound();
    }
  }
  // Pixel offsets of the move: a delta of -1 in X gives dx of -kCellPixelWidth, which below shifts
  // left back by one cell and widens the box by one cell.
  const int32_t dx = move->GetDeltaX(direction) * kCellPixelWidth;
  const int32_t dy = move->GetDeltaY(direction) * kCellPixelHeight;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  LookBox(*Resource, cellX * kCellPixelWidth + kCellPixelWidth / 2, cellY * kCellPixelHeight + kCellPixelHeight / 2, left, top, width,
          height);
  // The box covers both the start and the end of the move.
  if (dx < 0) {
    left += dx;
    width -= dx;
  } else {
    width += dx;
  }
  if (dy < 0) {
    top += dy;
    height -= dy;
  } else {
    height += dy;
  }
  // The elapsed time comes from the record, not from the cell that was passed in.
  AnimateAction(Info->Time, cellX, cellY, direction, move);
  SetBox(left, top, width, height);
  // A unit chants through the level's chant controller, in step with the
  // others, not through its appearance.
  if (Info->IsUnit()) {
    // The chant branch returns before PlayMoveSound, so a chanting unit plays no move sound of its
    // own.
    if (LastMoveId == YGChantController::kChantMove) {
      if (ChantController != nullptr) {
        ChantController->AddChanter(this);
      }
      return;
    }
    if (previous == YGChantController::kChantMove && ChantController != nullptr) {
      ChantController->RemoveChanter(this);
    }
  }
  Appearance->PlayMoveSound(LastMoveId);
}

void YGThing::SetHighlight(bool highlight) {
  if (highlight == (Highlight != 0)) {
    return;
  }
  Highlight = highlight ? 1 : 0;
  // Replays the record's own current action so that the new colour index shows at once.
  AnimateAction(Info->Time, Info->X, Info->Y, Info->Ori, Info->Move);
}

int32_t YGThing::GetColorIndex() const {
  if (Info->IsUnit() || Info->IsVehicle()) {
    return Info->Owner;
  }
  // Other things change colour only for ColorMode 2 or 4, using 0 and 1 for off and on.
  if (Resource != nullptr && (Resource->ColorMode == 2 || Resource->ColorMode == 4)) {
    return Highlight != 0 ? 1 : 0;
  }
  return 0;
}

void YGThing::AddOccupant(YGThing* occupant) {
  if (!Occupants) {
    return;
  }
  // Adding the same view twice leaves two nodes; RemoveOccupant removes both of them.
  auto* node = new LumoNode;
  node->Data = reinterpret_cast<uintptr_t>(occupant);
  Occupants->Append(node);
}

void YGThing::RemoveOccupant(YGThing* occupant) {
  if (!Occupants) {
    return;
  }
  // The matches are collected first, so nodes are removed and destroyed only after the walk.
  std::vector<LumoNode*> doomed;
  for (LumoNode* node = Occupants->first; node != nullptr; node = node->next) {
    if (ViewOfNode(node) == occupant) {
      doomed.push_back(node);
    }
  }
  for (LumoNode* node : doomed) {
    Occupants->Remove(node);
    DestroyObject(node);
  }
}

int32_t YGThing::GetGroupID() {
  // The lambda looks up a view by id and returns its record, or null when there is no such view.
  return LeaderGroupID(*Info, [](int32_t id) -> ThingInfo* {
    YGThing* view = ViewOfId(id);
    return view != nullptr ? view->Info : nullptr;
  });
}

const char* YGThing::GetShortName() const { return ResourceShortName(Resource); }

const char* YGThing::GetName() { return ThingDisplayName(*Info, Resource); }

bool YGThing::IsGangMember() const { return IsGangType(Info->Gfx); }

int32_t YGThing::GetBuildingType() const { return ReportedBuildingType(*Info); }

bool YGThing::IsSpecialBuilding() const { return IsSpecialBuildingType(*Info); }

YGThing* YGThing::GetDriver() const {
  if (!Info->IsVehicle()) {
    return nullptr;
  }
  // The static_cast is only reached after IsVehicle has confirmed the record is a vehicle.
  return ViewOfId(static_cast<const VehicleInfo*>(Info)->DriverID);
}

bool YGThing::HasQarvPart() const {
  std::vector<const char*> names;
  for (LumoNode* node = Occupants ? Occupants->first : nullptr; node != nullptr; node = node->next) {
    const YGThing* occupant = ViewOfNode(node);
    // An occupant node without a view is given the no-resource name in its place.
    names.push_back(occupant != nullptr ? occupant->GetShortName() : kNoResourceName);
  }
  return HasNonQarvName(names);
}

namespace {

// The facts of the tables as this view gathers them.
struct GatheredFacts {
  ThingCommandFacts facts;
  std::vector<const ThingInfo*> occupants;
};

}  // namespace

static void Gather(const YGThing& thing, GatheredFacts& gathered, bool knowledge) {
  ThingCommandFacts& facts = gathered.facts;
  facts.localPlayer = LoadedLocalPlayer();
  facts.resource = thing.Resource;
  facts.lastMoveId = thing.LastMoveId;
  // The container is stored as a view-thing pointer and is cast to YGThing to read its record and
  // its driver.
  const auto* container = static_cast<const YGThing*>(thing.Container);
  facts.container = container != nullptr ? container->Info : nullptr;
  facts.drivesContainer = container != nullptr && container->GetDriver() == &thing;
  // The knowledge map is read only when asked for, and only while the loader and its map exist.
  if (knowledge && LevelLoader != nullptr && LevelLoader->KnowledgeMap != nullptr) {
    facts.knowledgeAtCell = LevelLoader->KnowledgeMap->HasBit22(thing.Info->X, thing.Info->Y);
  }
  for (LumoNode* node = thing.Occupants ? thing.Occupants->first : nullptr; node != nullptr; node = node->next) {
    if (const YGThing* occupant = ViewOfNode(node)) {
      gathered.occupants.push_back(occupant->Info);
    }
  }
  facts.occupants = gathered.occupants;
}

int32_t YGThing::GetPointerShape() const {
  GatheredFacts gathered;
  Gather(*this, gathered, false);
  return ThingPointerShape(*Info, gathered.facts);
}

bool YGThing::CanPerformCommand(int32_t code) const {
  GatheredFacts gathered;
  // Only command 4 needs the knowledge bit at the thing's cell.
  Gather(*this, gathered, code == 4);
  return ThingCanPerformCommand(*Info, code, gathered.facts);
}

bool YGThing::CanBeTargetOf(int32_t code) const {
  GatheredFacts gathered;
  Gather(*this, gathered, false);
  return ThingCanBeTargetOf(*Info, code, gathered.facts);
}
