// The situation's search: scoring a situation by the objectives, expanding
// it into a child for each proposition its player's crews can apply, the
// pass of a player with nothing to do, the back-up of the best child's
// scores up the tree, and the lines read from it.

#include <cmath>
#include <memory>
#include <vector>

#include "base/LumoClass.h"
#include "bot/BotSupport.h"
#include "bot/YBCrew.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjective.h"
#include "bot/YBProposition.h"
#include "bot/YBSearchArena.h"
#include "bot/YBSituation.h"
#include "bot/YBSituationCommon.h"

namespace {

// The key of a proposition, computed once and kept in it.
uint32_t KeyOf(YBProposition* proposition) {
  if (proposition->Key == 0) {
    proposition->Key = proposition->GetKey();
  }
  return proposition->Key;
}

}  // namespace

void YBSituation::Score(LumoList* objectives) {
  std::array<float, kPlayers>& scores = OwnScores();
  scores.fill(0.0f);
  if (objectives != nullptr) {
    // The objectives only read the situation while it is scored: sums over
    // the crews are shared between them, and the assignment bonuses of all
    // of them come from one look at the crews, taken when the first is
    // wanted (scratch lists of this thread, unless a Score runs already).
    struct Scoring {
      explicit Scoring(YBSituation& scored) : situation(scored), ownsScratch(!scoringHere_) {
        situation.scoring_ = true;
        situation.keptSumTerm_ = nullptr;
        scoringHere_ = true;
      }
      ~Scoring() {
        situation.scoring_ = false;
        situation.keptSumTerm_ = nullptr;
        if (ownsScratch) {
          scoringHere_ = false;
        }
      }
      Scoring(const Scoring&) = delete;
      Scoring& operator=(const Scoring&) = delete;
      YBSituation& situation;
      const bool ownsScratch;
    } scoring(*this);
    // An expansion's children are scored by the objectives it cast.
    thread_local std::vector<YBObjective*> castHere;
    thread_local std::vector<float> bonuses;
    const bool castByExpansion = expansion_ != nullptr && expansion_->objectives == objectives;
    const std::vector<YBObjective*>& listed = castByExpansion ? expansion_->listed : castHere;
    if (scoring.ownsScratch && !castByExpansion) {
      castHere.clear();
      for (LumoNode* node = objectives->first; node != nullptr; node = node->next) {
        castHere.push_back(dynamic_cast<YBObjective*>(node));
      }
    }
    bool bonusesFound = false;
    const auto bonusOf = [&](YBObjective* objective, int32_t index) {
      if (!scoring.ownsScratch) {
        return objective->AssignmentBonus(this);
      }
      if (!bonusesFound) {
        if (!BonusesFromExpansion(listed, bonuses)) {
          YBObjective::AssignmentBonuses(this, listed, bonuses);
        }
        bonusesFound = true;
      }
      return bonuses[static_cast<size_t>(index)];
    };
    int32_t index = 0;
    for (LumoNode* node = objectives->first; node != nullptr; node = node->next, ++index) {
      auto* objective = scoring.ownsScratch ? listed[static_cast<size_t>(index)]
                                            : dynamic_cast<YBObjective*>(node);
      if (objective == nullptr || objective->Priority < 0.0f || !objective->TakesPart()) {
        continue;
      }
      const bool stale = GetObjectiveValue(index) == kNotComputed || (objective->DependencyMask & Changes) != 0;
      if (stale) {
        float* values = OwnObjectiveValues(objectives->Count);
        const float value = objective->Evaluate(this);
        values[static_cast<size_t>(index)] =
            (value + bonusOf(objective, index)) * objective->Priority;
      }
      scores[static_cast<size_t>(objective->GetPlayer())] += GetObjectiveValue(index);
    }
  }
  // A situation without children backs up its own scores.
  if (Count == 0) {
    ownBackedUp_ = false;
  } else {
    ++epoch_;
  }
  ForgetBest();
  if (YBSituation* parentSituation = GetParent(); parentSituation != nullptr) {
    parentSituation->ForgetBest();
  }
}

YBSituation* YBSituation::Expand(LumoList* objectives) {
  const int32_t player = GetPlayer();
  YBSituation* candidate = nullptr;
  BotGuard("(BOT) Unhandled exception during YBSituation::Expand(): expanding\n", [&] {
    if (objectives == nullptr) {
      return;
    }
    // The crews of the player to move, taken once for every objective:
    // applying makes children, never changes this situation's crews.
    // Its children read its crews for every try: the overlaid ones go
    // into a table of its own first, which the children then share.
    if (overlaidCount_ != 0) {
      OwnCrews();
    }
    const Expansion expansion(*this, objectives);
    std::vector<YBCrew*> moving;
    for (YBCrew* crew : TableCrews()) {
      if (crew->Player == player) {
        moving.push_back(crew);
      }
    }
    for (LumoNode* node = objectives->first; node != nullptr; node = node->next) {
      auto* objective = dynamic_cast<YBObjective*>(node);
      if (objective == nullptr || objective->Priority < 0.0f || objective->GetPlayer() != player) {
        continue;
      }
      std::unique_ptr<LumoList, tObjectDestroyer> propositions;
      try {
        propositions.reset(objective->CreatePropositions(this));
      } catch (...) {
        DebugPrint("(BOT) Unhandled exception during Propositions of objective %p : %s \n",
                   static_cast<const void*>(objective), objective->Describe().c_str());
        throw;
      }
      if (propositions == nullptr) {
        continue;
      }
      const bool objectiveHasUnits = objective->Assignment != nullptr && !objective->Assignment->IsEmpty();
      // The propositions, found once for every crew that tries them (the
      // list stays as it is while they are tried; a list of this thread,
      // as no expansion runs inside another).
      thread_local std::vector<YBProposition*> proposed;
      proposed.clear();
      for (LumoNode* item = propositions->first; item != nullptr; item = item->next) {
        if (auto* proposition = dynamic_cast<YBProposition*>(item); proposition != nullptr) {
          proposed.push_back(proposition);
        }
      }
      for (YBCrew* crew : moving) {
        const bool works = crew->Objective == objective ||
                           (!objectiveHasUnits && (crew->SystemFlags & YBCrew::kObjectiveFlag) == 0);
        YBProposition* following = crew->GetProposition();
        if (!works || (following != nullptr && following->Time >= Ply)) {
          continue;
        }
        for (YBProposition* proposition : proposed) {
          proposition->Objective = objective;
          // The crew goes on with what it follows when that is proposed
          // again. What cannot apply to the crew is not copied to be tried.
          const bool followed = following != nullptr && KeyOf(following) == KeyOf(proposition);
          if (!(followed ? following : proposition)->CanApply(this, crew)) {
            continue;
          }
          // The copy, the child and its moved crew live as long as the
          // tree: they are made in the search's blocks.
          const YBSearchArena::Scope inBlocks;
          YBProposition* tried = nullptr;
          if (followed) {
            tried = following->Copy();
            if (tried != nullptr) {
              tried->Priority = proposition->Priority + 0.1f;
            }
          } else {
            tried = proposition->Copy();
          }
          if (tried == nullptr) {
            continue;
          }
          YBSituation* child = nullptr;
          try {
            child = tried->Apply(this, crew);
          } catch (...) {
            DebugPrint("(BOT) Unhandled exception during prediction of %p/%p:", static_cast<const void*>(crew),
                       static_cast<const void*>(tried));
            throw;
          }
          if (child == nullptr) {
            DestroyObject(tried);
            continue;
          }
          if (child->MovedCrew != nullptr) {
            child->MovedCrew->Objective = objective;
          }
          child->Score(objectives);
          if (candidate == nullptr || child->GetScore(player) > candidate->GetScore(player)) {
            candidate = child;
          }
        }
      }
    }
  });
  BotGuard("(BOT) Unhandled exception during YBSituation::Expand(): updating\n", [&] {
    if (candidate == nullptr) {
      candidate = MakeChild();
      candidate->Score(objectives);
      candidate->Pass();
    }
    BackUp(candidate);
  });
  return candidate;
}

void YBSituation::Pass() {
  if (Count != 0 || (Flags & kPlayerBits) == 0) {
    return;
  }
  // Only bits of players 0-3 name a player that can move; with none of
  // them set the ply would never find one, so it goes on at most a round.
  for (int32_t step = 0; step < kPlayers; ++step) {
    ++Ply;
    if ((Flags & PlayerBit(GetPlayer())) != 0) {
      break;
    }
  }
  const std::vector<YBCrew*> crews = CopyCrews();
  for (YBCrew* crew : crews) {
    YBProposition* proposition = crew->GetProposition();
    if (crew->Player != GetPlayer() || proposition == nullptr) {
      continue;
    }
    YBProposition* later = proposition->Copy();
    if (later == nullptr) {
      continue;
    }
    later->IncrementTime();
    auto* copy = new YBCrew(*crew);
    copy->SetRoute(crew->CopyRoute());
    copy->SetProposition(later);
    ReplaceCrew(crew, copy);
  }
}

YBSituation* YBSituation::ScanBest(int32_t player, float& bestScore) const {
  YBSituation* best = nullptr;
  bestScore = kLowestScore;
  for (LumoNode* node = first; node != nullptr; node = node->next) {
    auto* candidate = static_cast<YBSituation*>(node);
    const float score = candidate->GetBackedUpScore(player);
    // The last of equal scores wins.
    if (best == nullptr || score >= bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  return best;
}

void YBSituation::BackUp(YBSituation* child) {
  YBSituation* situation = this;
  YBSituation* changed = child;
  while (situation != nullptr && situation->Count > 0) {
    if (!situation->ownBackedUp_) {
      for (int32_t player = 0; player < kPlayers; ++player) {
        situation->backedUp_[static_cast<size_t>(player)] = situation->GetScore(player);
      }
      situation->ownBackedUp_ = true;
    }
    const int32_t player = situation->GetPlayer();
    YBSituation* best = nullptr;
    float bestScore = kLowestScore;
    // Only the changed child moved since the known best was found: unless
    // its new score ties the best one (whose order decides) or the best one
    // fell, the answer follows from the two scores. Scores that are not
    // numbers take the full look, whose answer then hangs on the order.
    YBSituation* known = situation->knownBest_;
    if (known != nullptr && situation->knownPlayer_ == player && situation->knownCount_ == situation->Count &&
        situation->knownEpoch_ == epoch_ && changed != nullptr && changed->parent == situation) {
      const float knownScore = situation->knownBestScore_;
      const float changedScore = changed->GetBackedUpScore(player);
      if (!std::isnan(knownScore) && !std::isnan(changedScore)) {
        if (changed == known) {
          if (changedScore >= knownScore) {
            best = known;
            bestScore = changedScore;
          }
        } else if (known->GetBackedUpScore(player) == knownScore) {
          if (changedScore < knownScore) {
            best = known;
            bestScore = knownScore;
          } else if (changedScore > knownScore) {
            best = changed;
            bestScore = changedScore;
          }
        }
      }
    }
    if (best == nullptr) {
      best = situation->ScanBest(player, bestScore);
    }
    situation->knownBest_ = best;
    situation->knownBestScore_ = bestScore;
    situation->knownPlayer_ = player;
    situation->knownCount_ = situation->Count;
    situation->knownEpoch_ = epoch_;
    situation->BestChild = best;
    if (best != changed) {
      return;
    }
    for (int32_t other = 0; other < kPlayers; ++other) {
      situation->backedUp_[static_cast<size_t>(other)] = best->GetBackedUpScore(other);
    }
    changed = situation;
    situation = situation->GetParent();
  }
}

YBSituation* YBSituation::GetBestLine(int32_t player) {
  YBSituation* situation = this;
  while (situation->BestChild != nullptr) {
    situation = situation->BestChild;
    if (situation->GetPlayer() != player) {
      break;
    }
  }
  return situation;
}

YBSituation* YBSituation::PredictHuman() {
  if (Count == 0) {
    return this;
  }
  YBMasterMind* controller = YBMasterMind::GetCurrent();
  const int32_t player = GetPlayer();
  YBSituation* best = nullptr;
  float bestShare = kLowestScore;
  for (LumoNode* node = first; node != nullptr; node = node->next) {
    auto* candidate = static_cast<YBSituation*>(node);
    if (candidate->GetPlayer() == player) {
      candidate = candidate->PredictHuman();
    }
    const float share = controller != nullptr ? controller->GetAssignmentShare(player, candidate) : 1.0f;
    if (best == nullptr || share > bestShare) {
      best = candidate;
      bestShare = share;
    }
  }
  return best;
}
