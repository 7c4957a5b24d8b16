#pragma once

#include <cstdint>
#include <memory>

#include "base/tList.h"
#include "framework/LumoSequenceList.h"

class YG2DSoundNode;
class YGThing;
class YGThingResource;

// Units of one look and one owner chanting together: a child of the chant
// controller whose Data is the look's chant (the sound of move 16), sung at
// the members' centre, louder with more members.
class YGChantNode : public LumoSequenceList {
 public:
  explicit YGChantNode(YGThingResource* resource);

  const char* GetClassName() const override;
  // Lets go of the members.
  void OnFree() override;
  // A member view that goes leaves the group.
  void OnAbortReferenceTo(LumoObject* other) override;

  // Appends the view (referenced); a view already in the group is not
  // counted twice.
  void AddMember(YGThing* view);
  // Every entry of the view goes; false when it was no member.
  bool RemoveMember(const YGThing* view);
  bool HasMember(const YGThing* view) const;
  int32_t MemberCount() const;
  // The first member's owner, 0 without members.
  int32_t FirstOwner() const;
  // The chant (typed view of Data), or null.
  YG2DSoundNode* ChantSound() const;
  // The factor with n members after a join (0.2 up to 1) and after a
  // leave (0.5 up to 1), set on the chant when there is one.
  void ApplyJoinFactor();
  void ApplyLeaveFactor();
  static float JoinFactor(int32_t members);
  static float LeaveFactor(int32_t members);
  // The centre becomes the members' mean cell centre in level pixels.
  void ComputeCentre();

  std::unique_ptr<tDataList, tObjectDestroyer> CrowdMembers;  // data: a YGThing
  float CrowdCentreX = 0.0f;  // level pixels
  float CrowdCentreY = 0.0f;
  float ChantFactor = 0.0f;
  YGThingResource* ChantResource = nullptr;  // compared only, never read

 private:
  void DropMember(tNode* entry);
};
