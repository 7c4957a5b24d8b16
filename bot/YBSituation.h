#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/LumoList.h"
#include "bot/YBSearchArena.h"

class LumoFontNode;
class LumoGraphicNode;
class YBCrew;
class YBObjective;

// A predicted situation of the search: its items are the child situations,
// its parent list is the parent situation. Besides its crews it keeps
// per-sector tables (threat, crime, vehicles) and per-player ones (money,
// scores), and the cached value of every objective.
//
// A child made by copying shares every table with its parent; flag bits
// 17-23 mark the shared ones. The scores, and the objective values of a
// short list, are small: the child copies them into itself when it is made,
// and the flag marks them as still the parent's until the child writes its
// own. A table is copied before its first change in
// the child, so a parent never sees its children's predictions, and a
// situation frees only the tables it copied or made, and only the crews it
// made. The crew table is the exception for the few crews a prediction
// replaces: a child keeps those beside the shared table (the crews it
// overlays, at most kOverlaidCrews) and copies the table only for more, for
// an added or removed crew, or when it is expanded itself.
class YBSituation : public LumoList {
 public:
  // Flags bits of the tables shared with the parent.
  static constexpr uint32_t kSharedObjectiveValues = 1u << 17;
  static constexpr uint32_t kSharedCrime = 1u << 18;
  static constexpr uint32_t kSharedVehicles = 1u << 19;
  static constexpr uint32_t kSharedMoney = 1u << 20;
  static constexpr uint32_t kSharedScores = 1u << 21;
  static constexpr uint32_t kSharedCrews = 1u << 22;
  static constexpr uint32_t kSharedThreat = 1u << 23;
  static constexpr uint32_t kSharedTables = 0x7Fu << 17;
  // Flags bits 24-31: bit 31 - p is set while player p has a crew here.
  static constexpr uint32_t kPlayerBits = 0xFF000000u;
  // Bits of the changes mask: which tables differ from the parent. An
  // objective is evaluated again when its dependency mask meets them.
  static constexpr uint32_t kChangedMove = 1u << 0;  // a crew was moved
  static constexpr uint32_t kChangedThreat = 1u << 1;
  static constexpr uint32_t kChangedCrews = 1u << 2;
  static constexpr uint32_t kChangedMoney = 1u << 4;
  static constexpr uint32_t kChangedVehicles = 1u << 5;
  static constexpr uint32_t kChangedCrime = 1u << 6;
  static constexpr int32_t kPlayers = 4;
  // The most crews a situation keeps beside its parent's crew table.
  static constexpr int32_t kOverlaidCrews = 4;
  // The most objective values a situation keeps in itself; a longer list
  // of objectives gets a table.
  static constexpr int32_t kInlineObjectiveValues = 16;
  // A cached objective value that was never computed.
  static constexpr float kNotComputed = -3.4028235e38f;

  YBSituation();
  ~YBSituation() override;
  YB_SEARCH_ARENA_OPERATORS

  const char* GetClassName() const override { return "YBSituation"; }
  // A child coming or going makes the remembered best child unknown.
  void DoAttach(LumoNode* item) override;
  void DoDetach(LumoNode* item) override;
  void DoClear() override;
  // Destroys the children, the crews this situation made and its own tables.
  void OnFree() override;
  // Before the tree of this root is freed later: the propositions of the
  // crews that freeing would destroy let go of their tasks now, in the
  // order freeing would (the children first, from the last), so that the
  // tree can then be freed a slice at a time without anything outside it
  // hearing of it. Only the paths to the few linked propositions are
  // walked.
  void LetGo();

  virtual void SetTime(int32_t value) { Time = value; }
  virtual bool LoadTime(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveTime(LumoStream* stream, const LumoProperty* property);
  virtual void SetPly(int32_t value) { Ply = value; }
  virtual bool LoadPly(LumoStream* stream, const LumoProperty* property);
  virtual bool SavePly(LumoStream* stream, const LumoProperty* property);

  // ---- Tree ----

  // A copy of this situation, appended as its child: same ply, time and
  // key, every table shared, nothing changed yet.
  YBSituation* MakeChild();
  YBSituation* GetParent() const;
  YBSituation* GetChild(int32_t index) const;
  int32_t GetChildCount() const { return Count; }
  // The player to move: ply mod 4.
  int32_t GetPlayer() const { return Ply % kPlayers; }

  // ---- Crews ----

  // Appends a crew; a crew that no situation made yet becomes this one's.
  // Sets the crew's player bit.
  void AddCrew(YBCrew* crew);
  // The first crew of that identifier; null when none.
  YBCrew* FindCrew(uint32_t crewId) const;
  int32_t GetCrewCount() const { return static_cast<int32_t>(TableCrews().size()); }
  // Null outside 0..count - 1. The objectives read every crew of every
  // situation the search makes, so these stay inline.
  YBCrew* GetCrew(int32_t index) const {
    const std::vector<YBCrew*>& crews = TableCrews();
    if (index < 0 || static_cast<size_t>(index) >= crews.size()) {
      return nullptr;
    }
    for (int32_t entry = 0; entry < overlaidCount_; ++entry) {
      if (overlaid_[static_cast<size_t>(entry)].index == index) {
        return overlaid_[static_cast<size_t>(entry)].crew;
      }
    }
    return crews[static_cast<size_t>(index)];
  }
  // Visits the crews in their order, the overlaid ones in their places:
  // cheaper than GetCrew index by index, which looks among the overlaid
  // crews at each.
  template <typename Visit>
  void ForEachCrew(Visit&& visit) const {
    const std::vector<YBCrew*>& crews = TableCrews();
    int32_t next = 0;
    for (size_t index = 0; index < crews.size(); ++index) {
      YBCrew* crew = crews[index];
      if (next < overlaidCount_ && overlaid_[static_cast<size_t>(next)].index == static_cast<int32_t>(index)) {
        crew = overlaid_[static_cast<size_t>(next)].crew;
        ++next;
      }
      visit(crew);
    }
  }
  // The new crew takes the old one's place; the old one is destroyed when
  // this situation made it, and this situation becomes the new one's maker.
  void ReplaceCrew(YBCrew* old, YBCrew* replacement);
  // Takes the crew out; the player bits are recomputed, and when the player
  // to move is left without a crew the situation is passed.
  void RemoveCrew(YBCrew* crew);
  // The move of a crew: the new crew becomes the moved one, takes the old
  // one's place, and both crews' objectives are evaluated afresh.
  void MoveCrew(YBCrew* old, YBCrew* replacement);
  YBCrew* GetMovedCrew() const { return MovedCrew; }

  // ---- Tables ----

  void SetMoney(const int32_t money[kPlayers]);
  void SetPlayerMoney(int32_t player, int32_t value);
  int32_t GetMoney(int32_t player) const;
  // 0.7 of a crew's might in its sector, 0.3 in its destination.
  void RecomputeThreat();
  void CountVehicles();
  void CopyCrime();
  // Sector indexes past the sector count (or of a player outside 0-3) read
  // as 0; writes there are dropped.
  float GetThreat(int32_t sector, int32_t player) const;
  float GetOthersThreat(int32_t sector, int32_t player) const;
  void AddThreat(int32_t sector, int32_t player, float amount);
  int32_t GetVehicleCount(int32_t sector) const;
  float GetCrime(int32_t sector) const;
  int32_t GetSectorCount() const { return sectorCount_; }
  float GetScore(int32_t player) const {
    return IsPlayer(player) ? scores_[static_cast<size_t>(player)] : 0.0f;
  }
  float GetBackedUpScore(int32_t player) const {
    if (!IsPlayer(player)) {
      return 0.0f;
    }
    return ownBackedUp_ ? backedUp_[static_cast<size_t>(player)] : GetScore(player);
  }
  // The sum over the crews, in their order, of a term of each crew. While
  // the situation is scored its crews stay as they are, so a second ask for
  // the same term (by another objective of the kind) gets the first sum.
  // Inline, so a term known where it is asked for is inlined too.
  float SumOverCrews(float (*term)(const YBCrew&)) {
    if (scoring_ && keptSumTerm_ == term) {
      return keptSum_;
    }
    float sum = 0.0f;
    if (expansion_ == nullptr || !SumFromExpansion(term, sum)) {
      ForEachCrew([&](const YBCrew* crew) { sum += term(*crew); });
    }
    if (scoring_) {
      keptSumTerm_ = term;
      keptSum_ = sum;
    }
    return sum;
  }
  // The cached value of the objective at an index; kNotComputed when never
  // computed.
  float GetObjectiveValue(int32_t index) const {
    if (index < 0 || index >= valueCount_) {
      return kNotComputed;
    }
    return valueCount_ <= kInlineObjectiveValues ? inlineValues_[static_cast<size_t>(index)]
                                                 : (*objectiveValues_.data)[static_cast<size_t>(index)];
  }
  bool SharesTable(uint32_t flag) const { return (Flags & flag) != 0; }
  // The address of a table's data, to tell a shared table from a copy. The
  // scores, and the objective values of a short list, are kept in the
  // situation itself, copied from the parent when the child is made: while
  // shared, their address is that of the nearest situation up the tree that
  // wrote its own.
  const void* TableData(uint32_t flag) const;

  // ---- Search ----

  // Scores the situation for every player against the objectives.
  void Score(LumoList* objectives);
  // Tries every proposition of the player to move on its crews; answers the
  // best child (or a passed copy when nothing applies).
  YBSituation* Expand(LumoList* objectives);
  // The move of a player with nothing to do: the ply goes on to the next
  // player with a crew.
  void Pass();
  // Carries the scores of the best child up the tree from a changed child.
  void BackUp(YBSituation* child);
  // Follows the best children while the given player is to move.
  YBSituation* GetBestLine(int32_t player);
  // The child that a player who is not a computer player is most likely to
  // have played: the one that agrees most with the real crew assignments.
  YBSituation* PredictHuman();
  YBSituation* GetBestChild() const { return BestChild; }

  // The lines of the debug display, as DebugDraw writes them.
  std::vector<std::string> GetDebugLines(int32_t debugLevel) const;
  // Writes the debug lines from (x, y) with the font into the graphic and
  // draws the crews over the map picture at the scale.
  void DebugDraw(LumoGraphicNode* graphic, LumoFontNode* font, int32_t x, int32_t y, float scale,
                 int32_t debugLevel) const;

  // Situations made and freed in this process, and the bytes of tables.
  static int64_t GetMadeCount() { return made_; }
  static int64_t GetFreedCount() { return freed_; }
  static int64_t GetTableBytesMade() { return tableBytesMade_; }
  static int64_t GetTableBytesFreed() { return tableBytesFreed_; }

  int32_t Time = 0;
  int32_t Ply = 0;
  uint32_t Key = 0;
  uint32_t Changes = 0xFFFFFFFFu;
  YBSituation* BestChild = nullptr;
  YBCrew* MovedCrew = nullptr;

 private:
  // A save writes the tree and a load makes it again, field by field.
  friend class YBSearchSave;

  // One table; shared with the parent while its flag is set.
  template <typename T>
  struct Table {
    std::shared_ptr<std::vector<T>> data;
  };

  // The crew table as made or shared, without the overlaid crews.
  const std::vector<YBCrew*>& TableCrews() const { return crews_.data != nullptr ? *crews_.data : NoCrews(); }
  // The crews in their order, overlaid ones in place.
  std::vector<YBCrew*> CopyCrews() const;
  // Replaces every place of the old crew with the replacement: among the
  // overlaid crews while they do not grow past their most, else in the
  // situation's own table. Whether any place held the old crew.
  bool PlaceCrew(const YBCrew* old, YBCrew* replacement);
  // The crews that AddCrew and ReplaceCrew made this situation's, each
  // once: freeing looks only at these, not at every crew of the table.
  void NoteMadeCrew(YBCrew* crew);
  void ForgetMadeCrew(const YBCrew* crew);
  bool IsMadeCrew(const YBCrew* crew) const;
  // Visits, in the crews' order (which the given visitor of every crew
  // walks), the crews that this situation made and still is the situation
  // of: those freeing destroys.
  template <typename ForEach, typename Visit>
  void VisitCrewsToFree(ForEach&& forEach, Visit&& visit) const;
  static const std::vector<YBCrew*>& NoCrews();
  static bool IsPlayer(int32_t player) { return player >= 0 && player < kPlayers; }
  // Each makes the table the situation's own (copying the shared one, or
  // making one of its size) before a change.
  std::vector<YBCrew*>& OwnCrews();
  std::vector<float>& OwnThreat();
  std::vector<float>& OwnCrime();
  std::vector<uint8_t>& OwnVehicles();
  std::vector<int32_t>& OwnMoney();
  std::array<float, kPlayers>& OwnScores();
  // The values of the objectives, at least count of them; entries new to
  // the situation read kNotComputed.
  float* OwnObjectiveValues(int32_t count);
  template <typename T>
  std::vector<T>& Own(Table<T>& table, uint32_t flag, size_t size);
  // The situation whose values kept in itself this one reads for the flag:
  // itself, or the nearest one up the tree that did not share them.
  const YBSituation* InlineOwner(uint32_t flag) const;
  template <typename T>
  struct CountedTable;
  template <typename T>
  static std::shared_ptr<std::vector<T>> MakeTable(std::vector<T>&& values);
  template <typename T>
  void Release(Table<T>& table, uint32_t flag);
  void RecomputePlayerBits();
  void SetPlayerBit(int32_t player);
  // The index of an objective in the controller's list; -1 when none.
  static int32_t IndexOfObjective(const YBObjective* objective);
  void ForgetObjectiveValue(const YBObjective* objective);
  std::string DescribeStep(const YBSituation* situation) const;

  Table<YBCrew*> crews_;
  // The crews that take the place of the shared table's at their indexes,
  // by rising index; only while the crew table is shared.
  struct OverlaidCrew {
    int32_t index;
    YBCrew* crew;
  };
  std::array<OverlaidCrew, kOverlaidCrews> overlaid_{};
  int32_t overlaidCount_ = 0;
  // The crews noted made here: the first, and any more.
  YBCrew* madeCrew_ = nullptr;
  std::vector<YBCrew*> moreMadeCrews_;
  // The order of making: children are only ever appended, so of two
  // siblings the later one has the larger serial.
  int64_t serial_ = 0;
  // Set by LetGo on the way to a linked proposition.
  bool letGoPath_ = false;
  // The marked children of the marked situations: (parent, child), the
  // children of a parent from the last.
  using LetGoEdges = std::vector<std::pair<YBSituation*, YBSituation*>>;
  void LetGoPath(const LetGoEdges& edges);
  Table<float> threat_;
  Table<float> crime_;
  Table<uint8_t> vehicles_;
  Table<int32_t> money_;
  // The scores for the players: the parent's until scored (the shared flag
  // set); whether any situation up the tree scored.
  std::array<float, kPlayers> scores_{};
  bool scored_ = false;
  // The objective values: in the situation while at most
  // kInlineObjectiveValues, else in the table; the parent's until written
  // (the shared flag set).
  std::array<float, kInlineObjectiveValues> inlineValues_{};
  int32_t valueCount_ = 0;
  Table<float> objectiveValues_;
  // The scores of the best line below; the own scores until a back-up.
  std::array<float, kPlayers> backedUp_{};
  bool ownBackedUp_ = false;
  int32_t sectorCount_ = 0;
  // The best child the last back-up found for the player to move, with its
  // backed-up score then: while no other child changed since, a back-up
  // needs only the changed child's new score, not a look at every sibling.
  // Null when unknown; it holds only while the player, the number of
  // children and the epoch are those it was found with.
  YBSituation* knownBest_ = nullptr;
  float knownBestScore_ = 0.0f;
  int32_t knownPlayer_ = -1;
  int32_t knownCount_ = -1;
  uint64_t knownEpoch_ = 0;
  // Rescoring a situation with children (only the debug display asks for
  // it) forgets every known best, not only its parent's.
  static inline uint64_t epoch_ = 0;
  void ForgetBest() { knownBest_ = nullptr; }
  // The best child for the player: the last of equal scores wins.
  YBSituation* ScanBest(int32_t player, float& bestScore) const;

  // While Score runs: the last sum over the crews and its term (null for
  // none yet).
  bool scoring_ = false;
  float (*keptSumTerm_)(const YBCrew&) = nullptr;
  float keptSum_ = 0.0f;
  // Whether a Score is running on this thread, whose scratch lists are in
  // use.
  static thread_local inline bool scoringHere_ = false;

  // While an expansion tries its propositions, every child it makes reads
  // the expanding situation's crew table, a few crews overlaid. The
  // expansion keeps, once for all of them, each crew's terms of the sums
  // the scoring makes, in the table's order, and the sums so far at points
  // along the table: a child's sum starts from the point before its first
  // overlaid crew and adds the rest in the same order, so it is the very
  // float a walk over every crew gives. It also keeps the table's places
  // by crew and by identifier, for placing a child's replaced crew and for
  // finding a crew by identifier. Made by Expand for its own run only (its
  // crews do not change meanwhile); none outside one.
  struct ExpansionTerms;
  class Expansion;
  static thread_local inline ExpansionTerms* expansion_ = nullptr;
  // Whether this situation's crews are the expanding situation's table
  // (with overlaid crews of its own).
  bool ReadsExpansionTable() const;
  // Sets the threat table from the expansion's threat; false when it
  // cannot give it.
  bool ThreatFromExpansion();
  // The sum over the crews of the term from the expansion's terms; false
  // when they cannot give it (the sum is then not touched).
  bool SumFromExpansion(float (*term)(const YBCrew&), float& sum) const;
  // The assignment bonuses of the listed objectives from the expansion's
  // terms; false when they cannot give them.
  bool BonusesFromExpansion(const std::vector<YBObjective*>& listed, std::vector<float>& bonuses) const;

  static inline int64_t made_ = 0;
  static inline int64_t freed_ = 0;
  static inline int64_t tableBytesMade_ = 0;
  static inline int64_t tableBytesFreed_ = 0;
};
