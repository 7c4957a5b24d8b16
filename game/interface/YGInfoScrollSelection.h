#pragma once

#include <cstdint>
#include <vector>

#include "framework/LumoButton.h"
#include "framework/LumoSprite.h"
#include "game/interface/YGInfoFiller.h"

class YGInfoScrollSelection;
class YGThing;

// An arrow of an inside page's unit list: one step backwards or forwards.
// Held down, it steps once every frame, and the click that ends the press
// then steps no more.
class YGInfoScroll : public LumoButton {
 public:
  // The page lives as long as the panel whose item the arrow is.
  YGInfoScroll(YGInfoScrollSelection* page, int32_t direction);

  const char* GetClassName() const override { return "YGInfoScroll"; }
  bool OnMouseDown(tInputEvent* event) override;
  bool OnMouseUp(tInputEvent* event) override;
  bool OnMouseClick(tInputEvent* event) override;
  bool OnMouseLeave(tInputEvent* event) override;
  void OnDisable() override;
  // A hidden arrow hears no release: the press ends with the page.
  void OnPreventAnimation() override;
  // Held, the arrow takes every game frame, not only those its look
  // animates in.
  bool IsFrameDue() override;
  // A step every frame while held.
  void OnSelectFrame() override;
  // One step, unless the press already stepped.
  void OnExecute() override;

  YGInfoScrollSelection* Page = nullptr;
  int32_t Direction = 1;  // +1 forwards, -1 backwards
  bool Held = false;
  int32_t HeldSteps = 0;  // steps made by the present press
};

// A face of the unit list: the portrait of a unit. It swallows clicks, so
// nothing beneath it is hit.
class YGInfoScrollFace : public LumoSprite {
 public:
  const char* GetClassName() const override { return "YGInfoScrollFace"; }
  void OnPopulate() override;
  bool OnMouseDown(tInputEvent* event) override;
  bool OnMouseUp(tInputEvent* event) override;
  bool OnMouseClick(tInputEvent* event) override;
  bool OnMouseDoubleClick(tInputEvent* event) override;

  // Shows the thing's portrait in the face's variant; none hides the face.
  void SetThing(YGThing* thing);

  YGThing* Thing = nullptr;  // a view of the level
  int32_t Variant = 0;       // 0 plain, 1 emphasised
};

// The scrollable list of the player's units inside the subject building,
// with the unit shown now. The index of the unit shown is also kept by the
// building's view, so a building shows the unit it showed when it was left.
class YGInfoScrollSelection : public virtual YGInfoFiller {
 public:
  static constexpr int32_t kFaces = 3;  // previous, current, next
  static constexpr int32_t kScrollTop = 94;
  static constexpr int32_t kBackwardsLeft = 137;
  static constexpr int32_t kForwardsLeft = 166;
  // The arrows' second placement: flanking the whore house's pleasure
  // button, which stands where the first placement puts them.
  static constexpr int32_t kSecondBackwardsLeft = 124;
  static constexpr int32_t kSecondForwardsLeft = 179;

  // The arrows and the faces, hidden.
  void Create() override;
  // The index stored in the building and then kept within the list; the
  // faces and arrows of the units around it.
  void Update() override;

  // Fills the list with the local player's gang members inside the
  // subject that are alive and neither knocked out (status bit 21) nor
  // arrested (bit 10). With returnWhenEmpty, an empty list shows the
  // subject's outside page: false then, the page is left.
  bool FillUnitList(bool returnWhenEmpty);
  // The index one step on, and the page (the whole inside page) rebuilt.
  void Step(int32_t direction);
  // The unit shown now, or none.
  YGThing* CurrentUnit() const { return Current; }

  std::vector<YGThing*> Units;  // views of the level
  int32_t Index = 0;
  YGThing* Current = nullptr;
  YGThing* IndexOf = nullptr;  // the building the index was taken from
  YGInfoScroll* Backwards = nullptr;  // items of the panel
  YGInfoScroll* Forwards = nullptr;
  YGInfoScrollFace* Faces[kFaces] = {nullptr, nullptr, nullptr};

 protected:
  // Whether the page puts its arrows at the second placement.
  virtual bool UsesSecondPlacement() const { return false; }
  // Hides the faces and disables the arrows: no unit to show.
  void ShowNoUnits();
};
