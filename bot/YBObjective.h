#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoNode.h"
#include "bot/BotSupport.h"
#include "bot/YBIdentifierList.h"

class LumoList;
class YBCrew;
class YBMasterMind;
class YBProposition;
class YBSituation;

// A standing goal a level gives one computer player. The node identifier
// packs the objective's ID (high 16 bits) and its player (low 16 bits).
// Kinds are made by class name when the controller is loaded.
class YBObjective : public LumoNode {
 public:
  static constexpr int32_t kKindCount = 17;
  static constexpr float kOff = -1.0f;

  YBObjective() = default;

  const char* GetClassName() const override { return "YBObjective"; }
  // Frees the Assignment list.
  void OnFree() override;

  virtual void SetPriority(float value) { Priority = value; }
  virtual bool LoadPriority(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePriority(LumoStream* stream, const LumoProperty* property);
  // Loading replaces the list without registering it with the controller.
  virtual bool LoadAssignment(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveAssignment(LumoStream* stream, const LumoProperty* property);
  virtual int32_t GetKind() const { return 0; }
  // "ID", "Player", "Priority" and "Assignment" with their texts; kinds
  // append theirs from index 4 on.
  virtual void GetProperties(YBTextList& names, YBTextList& values);
  // Sets one editable property from text; answers -1 when the index was
  // handled here, 0 otherwise.
  virtual int32_t SetProperty(int32_t index, const char* text);
  // A new list of propositions for the situation; the caller owns it. The
  // base objective (kind 0) proposes one wait at priority 0.01.
  virtual LumoList* CreatePropositions(YBSituation* situation);
  // How well the situation meets the objective; 0.0 in the base.
  virtual float Evaluate(YBSituation* situation);

  // Switching an objective that was on to off releases its assignment first.
  void ChangePriority(float value);
  // None releases the assignment; a list replaces it, is handed to the
  // controller as a crew assignment, and is kept as a copy.
  void SetAssignment(const YBIdentifierList* list);
  bool IsAssigned(int32_t unitId) const;
  // 0.1 plus up to 0.1 for the crews that work for this objective, by their
  // might, their proposition's priority and how near they are to their
  // final destination; between 0 and 0.2.
  float AssignmentBonus(YBSituation* situation);
  // The assignment bonus of each objective of a list from one look at the
  // crews, each as AssignmentBonus gives it: bonuses[i] is that of
  // listed[i].
  static void AssignmentBonuses(const YBSituation* situation,
                                const std::vector<YBObjective*>& listed,
                                std::vector<float>& bonuses);
  // Whether the objective's player is one of 0-3: only those objectives
  // score, propose and threaten. The first refusal is logged.
  bool TakesPart();
  // The kind name and, for each property value, a blank and the value.
  std::string Describe();

  int32_t GetObjectiveID() const { return static_cast<int32_t>(ID >> 16); }
  int32_t GetPlayer() const { return static_cast<int32_t>(ID & 0xFFFF); }
  // The kind name of a kind number; "" outside the table.
  static const char* GetKindNameOf(int32_t kind);

  // One crew's step of the bonus sum, and the bonus of a sum.
  static float AddToBonus(const YBMasterMind* controller, const YBCrew& crew,
                          const YBProposition& proposition, float accumulator);
  // The step with the crew's part worked out beforehand: its nearness to
  // its final destination, and its might times the priority.
  static float AddToBonus(float nearness, float term, float accumulator) { return nearness * (accumulator + term); }
  static float BonusNearness(const YBMasterMind* controller, const YBCrew& crew);
  static float BonusOf(float accumulator);
  // Whether the crew's proposition counts towards its objective's bonus.
  static bool CountsForBonus(const YBCrew& crew);

  float Priority = 0.0f;
  std::unique_ptr<YBIdentifierList> Assignment;
  // Which of a situation's change bits make the search evaluate the
  // objective again; set by each kind. Not saved.
  uint8_t DependencyMask = 0;

 private:
  bool loggedPlayer_ = false;
};
