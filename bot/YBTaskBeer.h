#pragma once

#include <cstdint>

#include "bot/YBTask.h"

class YBBuilding;
class YBCommandEnterBuildingGroup;
class YBCommandLeaveGroup;

// A crew drinking in a pub of one sector: members go in while they are
// sober enough and the pub has room, leave once they passed the limit, and
// every 13th call the beer of those inside is paid for.
class YBTaskBeer : public YBTask {
 public:
  static constexpr int32_t kKind = 15;
  static constexpr int32_t kPubType = 3;
  // The price of one member's beer of one payment.
  static constexpr int32_t kBeerPrice = 5;
  // Calls between payments, less one.
  static constexpr int32_t kPaymentCalls = 12;

  const char* GetClassName() const override { return "YBTaskBeer"; }
  // Done when every known unit is in the leave group.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  // "Limit" (the limit x 100, rounded), then "Sectors" (the sector).
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Limit (the number read x 0.01, held within 0..1), 2 Sector; then
  // stops.
  int32_t SetProperty(int32_t index, const char* text) override;
  // Finds the first pub of the sector that nobody or the bot's player owns
  // and makes its enter and leave groups; false without one.
  bool Start() override;
  // Sends those inside the pub out first.
  bool Stop() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;
  // The payment counter after the base's: a loaded crew pays on the call
  // the saved one would have.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);
  virtual void SetLimit(float value) { Limit = value; }
  virtual bool LoadLimit(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveLimit(LumoStream* stream, const LumoProperty* property);

  int32_t Sector = 0;
  float Limit = 0.0f;
  int32_t PaymentCounter = 0;
  // Both in the started state.
  YBCommandLeaveGroup* LeaveGroup = nullptr;
  YBCommandEnterBuildingGroup* EnterGroup = nullptr;
  // The pub of the groups; the controller's record.
  YBBuilding* Pub = nullptr;

 private:
  // The units of the enter group that the pub lists.
  int32_t CountDrinkers() const;
  // Every known unit that is not leaving yet leaves.
  void SendEveryoneOut(bool issueNow);
};
