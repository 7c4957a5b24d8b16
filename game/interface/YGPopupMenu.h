#pragma once

#include <cstdint>

#include "framework/LumoCommandNode.h"
#include "framework/LumoSprite.h"
#include "game/interface/InterfaceLooks.h"

class YGCommandShowPopup;
class YGPopupIcon;
class YGPushPopupArrow;
class YGThing;
enum class tLootAccess : int32_t;

// The command pop-up: while the player holds the command (right) button on
// a thing or a map position, the commands the selection can carry out there
// unfold around the point, or, on a thing that can be pushed, eight arrows;
// releasing the button on an icon gives its command, on an arrow a push that
// way, anywhere else nothing. The parts unfold three frames after opening,
// through a show command in the game level's command list; while that
// command is held the pop-up counts as open and cannot open again.
//
// The parts lie around the pointer: the default command's icon (DefaultOf,
// what the pointer showed and a quick click gives) at the pop-up's own
// place, with the pointer on its top left pixel, every other part clear of
// that pixel; without a default nothing lies there. Near the window's edge the
// pop-up moves inward to lie wholly inside it, and when the parts unfold the
// pointer moves along by as much: every part keeps its place from the
// pointer, so a release where the button went down (the hand did not move)
// gives what it gives on an unmoved pop-up, and each part lies the same way
// off the pointer as anywhere else. A platform that does not move the
// pointer leaves it where it was; a release at the very point the pointer
// was moved from, before the game saw it anywhere else, then counts at the
// point it was moved to.
//
// The target is the level's view of a thing. Views live as long as the
// level (none is removed while it runs); the pop-up still lets go of one
// that is freed first.
class YGPopupMenu : public LumoSprite {
 public:
  static constexpr int32_t kIconCount = 24;  // by command code; 0 and 1 have none
  static constexpr int32_t kArrowCount = 8;  // by direction
  static constexpr int32_t kSlotCount = 7;
  static constexpr int32_t kUnfoldFrames = 3;
  static constexpr int32_t kBarricadeCode = 14;
  static constexpr int32_t kSelectCode = 1;
  static constexpr int32_t kAttackCode = 3;
  static constexpr int32_t kLootCode = 5;
  static constexpr int32_t kRobCode = 6;
  static constexpr int32_t kBurgleCode = 16;
  static constexpr int32_t kEnterCode = 19;
  static constexpr int32_t kLeaveCode = 20;

  // The slot tables, by what the pop-up opens on.
  enum tTargetKind : int32_t {
    kMapPosition = 0,
    kOwnSelectedUnit,
    kOtherUnit,
    kVehicle,
    kObject,
    kBuilding,
    kTargetKinds
  };

  YGPopupMenu();
  ~YGPopupMenu() override;

  const char* GetClassName() const override { return "YGPopupMenu"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  // The 22 icons and the 8 arrows as attached sprites of the pop-up's cell.
  void OnPopulate() override;
  // Button 2 only: the command of the icon or arrow under the pointer, then
  // the fold.
  bool OnMouseUp(tInputEvent* event) override;

  // Lays the parts out for a thing (or none for a map position, with the
  // position's pixel x and y) around the pop-up's place and queues their
  // unfolding; nothing while a show command is held.
  void Open(YGThing* target, int32_t x, int32_t y);
  // Hides every part; during a fold the close is only remembered, so the
  // fold's end leaves the parts hidden.
  void Close();
  // The view moved: closes. A pop-up the button held past its unfolding is
  // spent (Spent).
  void Withdraw();
  // Drops the held show command, lets go of the target, then closes.
  void ReleaseTargetAndClose();
  // The show command's end of the fold.
  void EndFold();

  bool IsOpen() const { return ShowCommand != nullptr; }
  bool Unfolded() const { return !Folding; }
  // The slot (0-6) of a command code for a kind of target, -1 for none.
  static int32_t SlotOf(int32_t kind, int32_t code);
  // The kind of target a thing (or none) is.
  static int32_t KindOf(const YGThing* target);
  // Whether any selected thing of the level can perform the command.
  static bool SelectionCanPerform(int32_t code);
  // The same, for a command on the target (none for a map position): a
  // unit inside the target loots or leaves it and aims nothing else at it,
  // and leaves no other thing.
  static bool SelectionCanPerformOn(int32_t code, const YGThing* target);
  // Whether the selection can be given the command on the target (none for
  // a map position) and carry it out: the target takes it, a selected
  // thing performs it, a loot finds the building open to the looters, and
  // it does not hurt a unit, vehicle or building of the player's own side.
  static bool CanGive(int32_t code, const YGThing* target);
  // What a loot of the local player's units finds at the thing.
  static tLootAccess LootAccessOf(const YGThing& thing);
  // The command a right click on the thing gives, which the pointer shows
  // over it and the pop-up puts under the press point; 0 for none. It is
  // the thing's own command (its pointer shape) when the selection can
  // carry it out there. A food shop, a house or a pub the selection cannot
  // loot, rob or enter as it stands gives the loot when it is open to
  // them, and a hit to break it open while it is shut to them: the next
  // click then loots.
  // Units inside a building whose own command they cannot be given there
  // walk out of it. Anything else whose own command cannot be carried out
  // gives none.
  static int32_t DefaultOf(const YGThing* target);

  YGPopupIcon* Icons[kIconCount] = {};         // referenced; none for codes 0 and 1
  YGPushPopupArrow* Arrows[kArrowCount] = {};  // referenced
  bool Folding = true;
  bool FoldAgain = false;
  YGCommandShowPopup* ShowCommand = nullptr;  // referenced while held
  YGThing* Target = nullptr;                  // referenced
  int32_t TargetX = 0;
  int32_t TargetY = 0;
  tPointerLockHold PointerHold;
  // How far the last opening moved the pop-up inward, in pixels.
  int32_t ShiftX = 0;
  int32_t ShiftY = 0;
  // The pointer's move along with the pop-up when the parts unfolded, until
  // the release: from where to where.
  bool PointerMoved = false;
  int32_t PointerFromX = 0;
  int32_t PointerFromY = 0;
  int32_t PointerToX = 0;
  int32_t PointerToY = 0;
  // The view moved while the button held the pop-up past its unfolding time,
  // and folded it: the press was a hold, not a click, and what it held is
  // gone. Its release gives nothing, on the pop-up or on the map.
  bool Spent = false;

 private:
  void OpenFor(YGThing* target, int32_t x, int32_t y);
  // The release of button 2 at the event's point; true when the pop-up was
  // open.
  bool ReleasedAt(const tInputEvent& event);
  // Takes the show command out of the level's list and destroys it.
  void DropShowCommand();
  // While the pop-up is open or unfolded it holds the pointer's shape: the
  // pointer names no thing, so no tooltip is drawn over the icons.
  void HoldPointerWhileShown();
  void SetTarget(YGThing* target);
  void LayOutArrows();
  // False when no icon is shown.
  bool LayOutIcons();
  // Moves the pop-up so that every part it shows lies on the screen, and
  // notes by how much.
  void KeepInsideScreen();
  // At the unfolding: moves the pointer by the pop-up's shift.
  void MovePointerAlong();
  // The screen point a release counts at.
  void ReleasePoint(const tInputEvent& event, int32_t& x, int32_t& y) const;
};

// The unfolding of a command pop-up, queued a few frames after it opened.
class YGCommandShowPopup : public LumoCommandNode {
 public:
  explicit YGCommandShowPopup(YGPopupMenu* popup);

  const char* GetClassName() const override { return "YGCommandShowPopup"; }
  void OnAbortReferenceTo(LumoObject* other) override;
  void DoUserCommand() override;

  YGPopupMenu* Popup = nullptr;  // referenced
};

// The running level's command pop-up, while one lives.
extern YGPopupMenu* CommandPopup;
