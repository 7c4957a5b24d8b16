#pragma once

#include <cstdint>

#include "base/LumoBSPNode.h"

class LumoGraphicNode;
class LumoProperty;
class LumoStream;

// One gore decal on the ground: a splash graphic chosen from the level's gore
// set by type and size, with its box (map pixels) in the level's gore tree.
// A new decal that lands on an old one makes the old one bigger instead of
// stacking.
class YGGore : public LumoBSPObject<2, int32_t> {
 public:
  // For loading only: no graphic until the load hook finds one.
  YGGore() = default;
  // The graphic of (type, size) from the gore set, its box centred on
  // (x, y). Throws (logged) when the set gives no graphic.
  YGGore(uint32_t age, int32_t x, int32_t y, int16_t type, float size);

  // A decal as a save kept it: its box where it lay, the graphic of
  // (type, size) from the gore set. Null when the set has no graphic for
  // it, or one of another size than the box.
  static YGGore* Restore(uint32_t age, int32_t x, int32_t y, int32_t width, int32_t height, int16_t type,
                         float goreSize);

  const char* GetClassName() const override { return "YGGore"; }
  // Looks the graphic up again; fails without a gore set or when the set
  // has none for the decal's type and size.
  bool OnLoadFrom(LumoStream* stream) override;
  // A new decal landing on this one: this one grows by the new one's size,
  // takes its age, and the new one's box widens to the union of both.
  // True (merged) for a decal, false for anything else.
  bool OnOverlappedBy(LumoBSPObject* other) override;

  virtual void SetAge(uint32_t age);
  virtual void SetGoreSize(float size);
  virtual void SetType(int16_t type);

  // GoreSize grows by amount (at most 1.0); when that picks another graphic
  // the box takes its size around the same centre and the answer is true.
  bool Grow(float amount);

  // The splash graphic for (type, size) from the running level's gore set;
  // null without a set or for a type it lacks.
  static LumoGraphicNode* LookUp(int16_t type, float size);
  LumoGraphicNode* Graphic() const { return Picture; }

  // Stored fields, in stream order.
  bool LoadX(LumoStream* stream, const LumoProperty* property);
  bool SaveX(LumoStream* stream, const LumoProperty* property);
  bool LoadY(LumoStream* stream, const LumoProperty* property);
  bool SaveY(LumoStream* stream, const LumoProperty* property);
  bool LoadWidth(LumoStream* stream, const LumoProperty* property);
  bool SaveWidth(LumoStream* stream, const LumoProperty* property);
  bool LoadHeight(LumoStream* stream, const LumoProperty* property);
  bool SaveHeight(LumoStream* stream, const LumoProperty* property);
  bool LoadAge(LumoStream* stream, const LumoProperty* property);
  bool SaveAge(LumoStream* stream, const LumoProperty* property);
  bool LoadGoreSize(LumoStream* stream, const LumoProperty* property);
  bool SaveGoreSize(LumoStream* stream, const LumoProperty* property);
  bool LoadType(LumoStream* stream, const LumoProperty* property);
  bool SaveType(LumoStream* stream, const LumoProperty* property);

  // The box is the BSP object's: X, Y (origin), Width, Height (size).
  int32_t X() const { return origin.x; }
  int32_t Y() const { return origin.y; }
  int32_t Width() const { return size.x; }
  int32_t Height() const { return size.y; }

  uint32_t Age = 0;
  float GoreSize = 0.0f;  // 0 to 1
  int16_t Type = 0;       // 1 to the gore set's kind count

 private:
  // Not stored: looked up from (Type, GoreSize). The gore set owns it.
  LumoGraphicNode* Picture = nullptr;
};
