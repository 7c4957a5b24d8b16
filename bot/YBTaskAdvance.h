#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bot/YBTaskPolice.h"

class YBCordon;
class YBCordonPathNode;

// Pushing a cordon along a way of borders: the line moves from border to
// border, and after each step waits until its places are held well enough.
class YBTaskAdvance : public YBTaskPolice {
 public:
  static constexpr int32_t kKind = 22;

  YBTaskAdvance();
  ~YBTaskAdvance() override;

  const char* GetClassName() const override { return "YBTaskAdvance"; }
  void OnFree() override;
  // Done without a Path (or with a Path that names a missing border), when
  // the cordon lost its destination, or once Position reached the Path's end.
  bool IsFinished() override;
  int32_t GetKind() const override { return kKind; }
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Position, 2 Path (the started state destroyed); nothing more.
  int32_t SetProperty(int32_t index, const char* text) override;
  // Makes the way and the cordon; false without a Path, with Position past
  // its end, or (logged) when the Path names a missing border.
  bool Start() override;
  // Destroys the way and the cordon too.
  bool Stop() override;
  bool Compute() override;
  void GetCode(uint8_t code[3]) const override;

  virtual void SetPosition(int32_t value) { Position = value; }
  virtual bool LoadPosition(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePosition(LumoStream* stream, const LumoProperty* property);
  virtual bool LoadPath(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePath(LumoStream* stream, const LumoProperty* property);

  int32_t Position = 0;
  std::unique_ptr<YBIdentifierList> Path;
  // One node per border of Path, made by Start.
  std::vector<std::unique_ptr<YBCordonPathNode>> Way;
  std::unique_ptr<YBCordon> Cordon;
  // Compute calls waited since the cordon last moved.
  int32_t WaitCount = 0;

 private:
  bool PathNamesMissingBorder() const;
  // The index of the way's node that is the cordon's destination; -1 when
  // none.
  int32_t IndexOfDestination() const;
};
