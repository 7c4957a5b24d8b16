#pragma once

// The search tree record's proposition kinds: each kind's saved fields,
// listed once (YBSearchSaveFields.cpp), and the visits that write them into
// a record and read them back, which YBSearchSave's writer and reader walk.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "bot/BotSupport.h"
#include "bot/YBIdentifierList.h"
#include "bot/YBMasterMind.h"
#include "bot/YBObjectiveProgram.h"
#include "bot/YBSearchSave.h"

class YBProposition;
class YBSector;
class YBTask;

namespace search_save {

// No situation, crew, table, objective, task or sector.
inline constexpr int32_t kNone = -1;

// Reads a record's values in order; every read past the end fails.
class Cursor {
 public:
  explicit Cursor(const std::vector<int32_t>& values) : values_(values) {}
  bool Take(int32_t& value) {
    if (next_ >= values_.size()) {
      return false;
    }
    value = values_[next_++];
    return true;
  }
  // A value from low to high, both included.
  bool Take(int32_t& value, int32_t low, int32_t high) {
    return Take(value) && value >= low && value <= high;
  }
  // A count of items of at least `size` values each that fits what is left.
  bool Count(int32_t& count, int32_t size) {
    return Take(count, 0, YBSearchSave::kMostValues) &&
           int64_t{count} * size <= static_cast<int64_t>(values_.size() - next_);
  }
  bool AtEnd() const { return next_ == values_.size(); }

 private:
  const std::vector<int32_t>& values_;
  size_t next_ = 0;
};

// Puts a kind's fields into the record. The search's propositions are
// only read: the visit's fields are those Fields lists for both ways.
class FieldWriter {
 public:
  using SectorPlace = std::function<int32_t(const YBSector*)>;
  using ScriptPlace = std::function<std::optional<std::pair<int32_t, int32_t>>(const YBTask*)>;
  FieldWriter(std::vector<int32_t>& out, SectorPlace sectorOf, ScriptPlace scriptOf)
      : out_(out), sectorOf_(std::move(sectorOf)), scriptOf_(std::move(scriptOf)) {}

  void Value(int32_t value) { out_.push_back(value); }
  void Value(uint32_t value) { out_.push_back(static_cast<int32_t>(value)); }
  void Sector(int32_t number) { out_.push_back(number); }
  void SectorAt(const YBSector* sector) { out_.push_back(sectorOf_(sector)); }
  void Float(float value) { out_.push_back(FloatBits(value)); }
  void Flag(bool value) { out_.push_back(value ? 1 : 0); }
  // The count, then the values; none (-1) for no list.
  void List(const std::unique_ptr<YBIdentifierList>& list) {
    if (list == nullptr) {
      out_.push_back(kNone);
      return;
    }
    out_.push_back(list->Count());
    out_.insert(out_.end(), list->Values.begin(), list->Values.end());
  }
  void Script(const YBPropositionProgram& program) {
    const std::optional<std::pair<int32_t, int32_t>> place = scriptOf_(program.ProgramTask);
    lost_ = lost_ || !place.has_value();
    out_.insert(out_.end(), {place.has_value() ? place->first : kNone, place.has_value() ? place->second : kNone,
                             static_cast<int32_t>(program.TaskNumber)});
  }
  // A program proposition's task that no program objective holds.
  bool Lost() const { return lost_; }

 private:
  std::vector<int32_t>& out_;
  SectorPlace sectorOf_;
  ScriptPlace scriptOf_;
  bool lost_ = false;
};

// Takes a kind's fields back from the record into a proposition made for
// it, each checked as it is read; the first value that does not fit is
// the fault, and nothing is read after it. A program proposition's task is
// kept aside: it is given once the proposition holds its own task, as
// before.
class FieldReader {
 public:
  // The program objective's place, the task's place in its script and the
  // task's number.
  using ScriptValues = std::array<int32_t, 3>;
  using ScriptFits = std::function<bool(const ScriptValues&)>;
  FieldReader(Cursor& cursor, const YBMasterMind& controller, ScriptFits fits)
      : cursor_(cursor), controller_(controller), fits_(std::move(fits)) {}

  void Value(int32_t& value) { Read(value, INT32_MIN, INT32_MAX, "a proposition's fields"); }
  void Value(uint32_t& value) {
    int32_t read = 0;
    Value(read);
    value = static_cast<uint32_t>(read);
  }
  // A sector's number, or none.
  void Sector(int32_t& number) { Read(number, kNone, controller_.GetSectorCount() - 1, "a proposition's fields"); }
  void SectorAt(YBSector*& sector) {
    int32_t number = kNone;
    Sector(number);
    sector = fault_ == nullptr && number != kNone ? controller_.GetSector(number) : nullptr;
  }
  void Float(float& value) {
    int32_t bits = 0;
    Value(bits);
    value = BitsFloat(bits);
  }
  void Flag(bool& value) {
    int32_t read = 0;
    Value(read);
    value = read != 0;
  }
  void List(std::unique_ptr<YBIdentifierList>& list) {
    int32_t count = 0;
    if (!Read(count, kNone, YBSearchSave::kMostValues, "a proposition's list") || count == kNone) {
      return;
    }
    std::vector<int32_t> values(static_cast<size_t>(count));
    for (int32_t& value : values) {
      if (!Read(value, INT32_MIN, INT32_MAX, "a proposition's list")) {
        return;
      }
    }
    list = std::make_unique<YBIdentifierList>(values);
  }
  void Script(YBPropositionProgram&) {
    for (int32_t& value : script_) {
      Value(value);
    }
    if (fault_ == nullptr && !fits_(script_)) {
      fault_ = "a program proposition's task";
    }
  }
  // What did not fit; null when everything did.
  const char* Fault() const { return fault_; }
  const ScriptValues& TakenScript() const { return script_; }

 private:
  bool Read(int32_t& value, int32_t low, int32_t high, const char* what) {
    if (fault_ == nullptr && !cursor_.Take(value, low, high)) {
      fault_ = what;
    }
    return fault_ == nullptr;
  }

  Cursor& cursor_;
  const YBMasterMind& controller_;
  ScriptFits fits_;
  ScriptValues script_{kNone, kNone, 0};
  const char* fault_ = nullptr;
};

// The kinds of proposition a tree holds: the class of each, how to make
// one, and its fields' visits.
struct tKind {
  int32_t kind;
  const char* name;
  YBProposition* (*make)();
  void (*write)(FieldWriter&, YBProposition&);
  void (*read)(FieldReader&, YBProposition&);
};

// The kind's entry in a record of the form; null for a kind it does not
// hold.
const tKind* KindOf(int32_t kind, int32_t form = YBSearchSave::kForm);

}  // namespace search_save
