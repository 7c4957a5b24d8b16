#pragma once

#include <cstdint>

#include "bot/YBTask.h"

class YLSectorBorder;

// Posting a crew at a sector border, seen from one of its sectors.
class YBTaskGuardBorder : public YBTask {
 public:
  static constexpr int32_t kKind = 8;

  const char* GetClassName() const override { return "YBTaskGuardBorder"; }
  // Done when no other player threatens the far side and every known unit
  // stands at the border; also done when the border does not exist. A crew
  // that works for an objective has no other work to go back to: once
  // posted it holds the border, and the guard goes on until a realised
  // proposition gives the crew other work (else it would stand in a
  // finished task until the search chose the same guard again).
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  // "Border" only: the Sector is kept and saved but not shown.
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Border; then stops and starts again.
  int32_t SetProperty(int32_t index, const char* text) override;
  // A goto group to the border's midpoint; false (logged) when the sector
  // map has no such border.
  bool Start() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;

  virtual void SetBorder(int32_t value) { Border = value; }
  virtual bool LoadBorder(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveBorder(LumoStream* stream, const LumoProperty* property);
  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);

  // The navigation identifier of the border's side opposite the sector
  // record Sector; 0 (none) when the border does not touch it or has no
  // other side.
  int32_t GetFarSector(const YLSectorBorder& border) const;

  int32_t Border = 0;
  int32_t Sector = 0;

 private:
  // Whether the crew assignment that holds this task works for an
  // objective.
  bool HeldForObjective() const;
};
