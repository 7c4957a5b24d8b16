#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bot/YBTaskPolice.h"

class YBCordon;
class YBCordonPathNode;

// Holding a border with a cordon: the line goes straight to the border and
// stays there.
class YBTaskCordonBorder : public YBTaskPolice {
 public:
  static constexpr int32_t kKind = 21;

  YBTaskCordonBorder();
  ~YBTaskCordonBorder() override;

  const char* GetClassName() const override { return "YBTaskCordonBorder"; }
  void OnFree() override;
  // Never done by itself, unless its border does not exist.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Border, 2 Sector; nothing more.
  int32_t SetProperty(int32_t index, const char* text) override;
  // A cordon of every unit to the border; false (logged) when the border
  // does not exist.
  bool Start() override;
  // Destroys the cordon too.
  bool Stop() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
  // After the base's: whether the cordon was sent to the border, and its
  // groups, so a loaded one stands there again without sending its units
  // anew.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual void SetBorder(int32_t value) { Border = value; }
  virtual bool LoadBorder(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveBorder(LumoStream* stream, const LumoProperty* property);
  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);

  int32_t Border = 0;
  // The sector the border is held for; kept and shown only.
  int32_t Sector = 0;
  std::unique_ptr<YBCordon> Cordon;
  // The cordon's destination, which the cordon does not own.
  std::unique_ptr<YBCordonPathNode> Line;

 private:
  // Whether a load gave a cordon already sent, and its groups, for the
  // next start.
  bool savedSent_ = false;
  std::vector<std::array<int32_t, 3>> savedGroups_;
};

// Fills a cordon with one place per unit of the list that the controller
// knows, at Position i / n (n the number of identifiers).
void FillCordonEvenly(YBCordon& cordon, const YBIdentifierList* assignment);
