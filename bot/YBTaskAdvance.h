#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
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
  // After the base's: the calls waited, then where the cordon stands on
  // its way (its state, the indexes of its start and destination lines in
  // the way, whether the line is placed and its progress) and its groups,
  // so a loaded advance steps on from the line it held.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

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
  // The index of the way's node that is the line's start; -1 when none.
  int32_t IndexOfStart() const;

  struct SavedPlay {
    int32_t waitCount = 0;
    int32_t word = 0;
    int32_t start = -1;
    int32_t destination = -1;
    bool placed = false;
    float progress = 0.0f;
    std::vector<std::array<int32_t, 3>> groups;
  };
  // Puts the cordon back on the saved lines; a line the way does not have
  // (a damaged save) leaves the cordon as Start made it.
  void StartSaved(const SavedPlay& saved);

  // What a load gave for the next start; taken once.
  std::optional<SavedPlay> saved_;
};
