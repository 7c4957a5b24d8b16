#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bot/YBTaskPolice.h"

class YBCordon;
class YBCordonLine;
class YBCordonPathNode;

// Sweeping a sector from one of its borders: a main cordon goes across the
// sector and back towards the entry border, cross-line by cross-line, while
// side cordons hold the sector's other passable borders; as the main cordon
// passes a band, that band's side cordons join it.
//
// The way's nodes keep the side cordons of the band beyond them in their
// two words (left, right); a cordon's first word is its state here (0 to be
// moved, 1 moving, 2 arrived), its second its length (a float's bits).
class YBTaskRout : public YBTaskPolice {
 public:
  static constexpr int32_t kKind = 18;
  static constexpr int32_t kNoBorder = 255;
  static constexpr int32_t kNoSector = -1;
  static constexpr uintptr_t kToMove = 0;
  static constexpr uintptr_t kMoving = 1;
  static constexpr uintptr_t kArrived = 2;

  YBTaskRout();
  ~YBTaskRout() override;

  const char* GetClassName() const override { return "YBTaskRout"; }
  void OnFree() override;
  // Done when there is no cross-line left to head for.
  bool IsFinished() override { return CurrentNode == nullptr; }
  int32_t GetKind() const override { return kKind; }
  // "Sector", "Border".
  void GetProperties(YBTextList& names, YBTextList& values) override;
  // 1 Sector, 2 Border; nothing more.
  int32_t SetProperty(int32_t index, const char* text) override;
  // Walks across the sector from the entry border, making the way and the
  // cordons, and shares the units out over the cordons. False for a missing
  // border or sector (logged), a chain of borders that breaks off or never
  // closes, or a way of fewer than two lines.
  bool Start() override;
  // Destroys the cordons and the way too.
  bool Stop() override;
  bool Compute() override;
  // Passes every message on unchanged.
  void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter) override {
    YBTaskPolice::SpeechMsg(unit, message, parameter);
  }
  void GetCode(uint8_t code[3]) const override;
  // After the base's: the calls waited, the cross-line headed for, and
  // each cordon left (the main one, then the side cordons not yet taken
  // in, by their borders) with its state, its lines, its progress and its
  // units in order, then the groups, so a loaded sweep goes on from where
  // the saved one stood instead of sweeping the sector again.
  void SavePlay(YBPlayFields& fields) const override;
  void LoadPlay(YBPlayFields& fields) override;

  virtual void SetBorder(int32_t value) { Border = value; }
  virtual bool LoadBorder(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveBorder(LumoStream* stream, const LumoProperty* property);
  virtual void SetSector(int32_t value) { Sector = value; }
  virtual bool LoadSector(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveSector(LumoStream* stream, const LumoProperty* property);

  // A cordon's length, kept in its second word.
  static float GetLength(const YBCordon& cordon);
  static void SetLength(YBCordon& cordon, float length);
  // The side cordon a way node keeps in a word; null for none.
  static YBCordon* SideCordon(uintptr_t word) { return reinterpret_cast<YBCordon*>(word); }

  int32_t Border = 0;
  int32_t Sector = 0;
  // The main cordon first, then the side cordons.
  std::vector<std::unique_ptr<YBCordon>> Cordons;
  // The cross-lines of the sector, from the entry border inwards.
  std::vector<std::unique_ptr<YBCordonPathNode>> Way;
  // The side cordons' destinations, which the cordons do not own.
  std::vector<std::unique_ptr<YBCordonLine>> SideLines;
  YBCordonPathNode* CurrentNode = nullptr;
  int32_t WaitCount = -1;

 private:
  void DestroyLists();
  void RemoveCordon(const YBCordon* cordon);
  // Places the Assignment's units on the cordons by their lengths.
  void ShareOut(float mainLength, float sideLength);

  struct SavedCordon {
    // -1 for the main cordon, else the index of its border in SideLines.
    int32_t side = -1;
    int32_t word = 0;
    // Indexes in Way (the main cordon's); -1 for none.
    int32_t start = -1;
    int32_t destination = -1;
    bool placed = false;
    float progress = 0.0f;
    std::vector<int32_t> units;
  };
  struct SavedPlay {
    int32_t waitCount = -1;
    int32_t currentNode = -1;
    std::vector<SavedCordon> cordons;
    std::vector<std::array<int32_t, 3>> groups;
  };
  // The index of a line in Way, or of a border in SideLines; -1 for none.
  int32_t IndexInWay(const YBCordonLine* line) const;
  int32_t IndexInSideLines(const YBCordonLine* line) const;
  static bool LoadCordon(YBPlayFields& fields, SavedCordon& cordon);
  // Whether the saved cordons fit the way and borders Start made.
  bool FitsSaved(const SavedPlay& saved) const;
  // Takes the side cordons not saved into nothing (the saved main cordon
  // holds their units) and puts the others back as saved.
  void StartSaved(const SavedPlay& saved);

  // What a load gave for the next start; taken once.
  std::optional<SavedPlay> saved_;
};
