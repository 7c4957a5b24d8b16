#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/LumoNode.h"
#include "base/LumoObjects.h"
#include "bot/BotSupport.h"
#include "bot/YBIdentifierList.h"

class YBBot;
class YBCommandGroup;
class YBCrewAssignment;
class YBUnit;

// A task's state that play needs beyond its properties, as a save keeps
// it: 32-bit values. Each class of a task that keeps play fields puts
// them in a section of its own, after its base's (a PutSection in its
// SavePlay, a TakeSection in its LoadPlay): the record opens with
// kSectionedTag, and each section with its count of values. A reader
// skips the values of its section it does not know, and a value past the
// end of an older section keeps the default the reader gives: a class
// adds a field at the end of its own section, and no other class's fields
// move. A record without the tag (a save made before sections) is read as
// it was written, every class's fields one after the other.
class YBPlayFields {
 public:
  // Opens the record of a sectioned one: no older record starts with it
  // (their first value is 0 or 1).
  static constexpr int32_t kSectionedTag = 0x59425346;
  // The most values a section may hold: a bound on a damaged count.
  static constexpr int32_t kMostSectionValues = 1 << 20;

  // A class's section while SavePlay writes it: its count goes before its
  // values once it ends.
  class PutSection {
   public:
    explicit PutSection(YBPlayFields& fields);
    ~PutSection();
    PutSection(const PutSection&) = delete;
    PutSection& operator=(const PutSection&) = delete;

   private:
    YBPlayFields& fields_;
    size_t count_;
  };
  // A class's section while LoadPlay reads it: takes stop at its end, and
  // the values it holds past what the class took are skipped once it ends.
  // A sectioned record whose counts do not add up to its values is refused
  // whole at its first section, with a log line: every take gives its
  // default. (The controller's load refuses a save holding such a record
  // before any task reads it.)
  class TakeSection {
   public:
    explicit TakeSection(YBPlayFields& fields);
    ~TakeSection();
    TakeSection(const TakeSection&) = delete;
    TakeSection& operator=(const TakeSection&) = delete;

   private:
    YBPlayFields& fields_;
  };

  void Put(int32_t value) { Values.push_back(value); }
  int32_t Take(int32_t fallback) { return next_ < End() ? Values[next_++] : fallback; }
  // The values not taken yet of the section read (of the record when it
  // is not sectioned): bounds a count read from a save.
  size_t Remaining() const { return End() - std::min(next_, End()); }
  // The next value when it lies within lowest..highest; one outside (a
  // damaged save) is refused with a log line naming the reader, and the
  // fallback answered, as it is past the end.
  int32_t TakeWithin(int32_t fallback, int32_t lowest, int32_t highest, const char* reader);
  // What a count read from a save may be: of `items` (named in the log
  // line), each `size` values long, from `least` to `most`; `fallback`
  // past the end.
  struct CountOf {
    const char* items;
    size_t size = 1;
    int32_t most = INT32_MAX;
    int32_t least = 0;
    int32_t fallback = 0;
  };
  // The next value as such a count; one outside its bounds or past the
  // values left (a damaged save) is refused with a log line naming the
  // reader and the items, and -1 answered.
  int32_t TakeCount(const char* reader, const CountOf& count);
  // Whether a record's section counts add up to its values: each within
  // the bound and the values after it. A record without the tag (an older
  // save's) has no counts to check and holds together.
  static bool HoldsTogether(const std::vector<int32_t>& values);

  std::vector<int32_t> Values;

 private:
  enum class Form { Unknown, Flat, Sectioned };
  size_t End() const { return std::min(end_, Values.size()); }

  size_t next_ = 0;
  // The end of the section read; the record's while none is.
  size_t end_ = SIZE_MAX;
  Form form_ = Form::Unknown;
};

// A job that a bot runs for the units of one crew: it takes a crew
// assignment, starts, runs once a frame and sends orders through its bot.
// Every task kind overrides the virtual operations below; kinds are made by
// class name through the class registry, so a later kind only registers its
// class to be made from texts, speech and streams.
class YBTask : public LumoNode {
 public:
  // Flag bit 30: the task's creator keeps it; a bot that removes it does not
  // destroy it and the controller never drops it for being idle.
  static constexpr uint32_t kKeptFlag = 1u << 30;
  static constexpr int32_t kKindCount = 27;
  static constexpr int32_t kKindAttack = 4;
  static constexpr int32_t kKindRegroup = 24;
  static constexpr int32_t kKindSelfDefence = 25;
  static constexpr int32_t kKindProgram = 26;
  // The speech message that names in its parameter the thing that attacked.
  static constexpr int32_t kMessageAttacked = 5;

  YBTask() = default;

  const char* GetClassName() const override { return "YBTask"; }
  // Destroys the started state and frees the Assignment.
  void OnFree() override;

  virtual bool LoadAssignment(LumoStream* stream, const LumoProperty* property);
  virtual bool SaveAssignment(LumoStream* stream, const LumoProperty* property);
  // A task that still needs its crew answers false; the base is finished.
  virtual bool IsFinished();
  virtual int32_t GetKind() const { return 0; }
  // The kind name of GetKind ("Dummy" for the base).
  virtual std::string GetKindName() const;
  // Appends "Assignment" and the list's text, "AI" for no or an empty list;
  // kinds append their own pairs after the base's.
  virtual void GetProperties(YBTextList& names, YBTextList& values);
  // Index 0: the Assignment becomes the text's list (none for "AI"), the task
  // stops, and -1 is answered. Other indexes answer 0.
  virtual int32_t SetProperty(int32_t index, const char* text);
  // Stops; with identifiers in the Assignment makes an empty started state
  // and answers true, otherwise false.
  virtual bool Start();
  // Destroys the started state.
  virtual bool Stop();
  // True when started, else the answer of Start.
  virtual bool Compute();
  // Reacts to the logic's speech about a unit; see YBTask.cpp.
  virtual void SpeechMsg(YBUnit* unit, int32_t message, int32_t parameter);
  // The kind's three code bytes; blanks in the base.
  virtual void GetCode(uint8_t code[3]) const;
  // Whether the crew assignment may drop units that stray from its sector.
  virtual bool AllowsSplitting() { return true; }
  void DoAbortReferenceTo(LumoObject* other) override;
  // The play state a save keeps beside the properties (the controller
  // writes it, Answering by the assignment's index): whether the task is
  // an answer and to which assignment, and whether it was started. Kinds
  // with more call the base first.
  virtual void SavePlay(YBPlayFields& fields) const;
  // Takes back what SavePlay put, once the controller has its crew
  // assignments back.
  virtual void LoadPlay(YBPlayFields& fields);

  // The crew assignment whose units this task took to answer an attack on
  // one of them; the assignment does not hold such a task. Held by
  // reference: null once the assignment has gone. The task stays an answer
  // for good.
  void SetAnswering(YBCrewAssignment* assignment);
  YBCrewAssignment* GetAnswering() const { return Answering; }
  bool IsAnswer() const { return Answer; }
  // Whether the save the task was loaded from had it started.
  bool WasStarted() const { return WasStartedWhenSaved; }

  // Gives up the current Assignment (stopping) and, given a crew assignment,
  // takes those of its units that can work and belong to no task yet.
  void Assign(YBCrewAssignment* assignment);
  // Takes in the units of the crew assignment that can work and have come
  // free since the task took the crew (an officer who was bringing someone
  // in): a task carried on at a new plan is not assigned again, and would
  // leave them without work for good. Nothing before the task is assigned.
  void TakeInFreedUnits(const YBCrewAssignment& assignment);
  // Removes the unit's identifier and takes it out of this task's group.
  void RemoveUnit(YBUnit* unit);
  // Whether a unit of a crew can work for a task: not a supporter, a crew
  // unit type, and in no task yet.
  static bool CanJoin(const YBUnit& unit);
  // Appends a working object to the started state, which owns it; removing
  // one destroys it.
  void AddToState(LumoObject* value);
  void RemoveFromState(LumoObject* value);
  // The kind name and, for each property value, a blank and the value.
  std::string GetText();
  // Gives each command group's order again to its members that no longer
  // carry it out; the others are sent nothing. A task kept running at a
  // new plan does this where a task made anew would order every unit.
  virtual void RenewOrders();
  // Whether the other task is of the same class with the same property
  // values but for the units: made for the same crew, it would do what
  // this one does.
  bool DoesSameWork(YBTask& other);
  bool IsStarted() const { return State != nullptr; }
  // True while the task lets its working state go (stopping or being
  // freed): the units its groups release are then given up by the task.
  bool IsLettingGo() const { return LettingGo; }
  bool IsKept() const { return (Flags & kKeptFlag) != 0; }
  bool HasJoinedBot() const { return JoinedBot; }

  // A new task of the kind by its class, made through the class registry;
  // null for a kind without a class (Regroup, Program) or a class not
  // registered in this build.
  static YBTask* CreateOfKind(int32_t kind);
  // The class name of a kind; null for none.
  static const char* GetKindClassName(int32_t kind);
  // The kind name of a kind number; "" outside the table.
  static const char* GetKindNameOf(int32_t kind);
  // A task from its text form: the kind name (case-sensitive, tried in table
  // order over each name's own length), then the property values by index.
  // The self-defence kind is made from "Selfdefence" as well. The task is
  // kept by its creator (flag bit 30). Null when the kind makes
  // nothing.
  static YBTask* CreateFromText(const char* text);

  // The first working object of the started state as a command group;
  // null when there is none.
  YBCommandGroup* GetFirstGroup() const;
  // For kinds whose one group aims at a point fixed when it was made:
  // whether the started state held the group, and its point.
  struct GroupPoint {
    bool Made = false;
    int32_t X = 0;
    int32_t Y = 0;
  };
  static void SaveGroupPoint(YBPlayFields& fields, const GroupPoint& point);
  // Nothing for an older save or a task saved before it started.
  std::optional<GroupPoint> LoadGroupPoint(YBPlayFields& fields, const char* reader) const;
  // Puts every assigned unit the controller knows that is not in the group
  // into it, without issuing; when one was added, issues the group to the
  // members that do not hold its order yet.
  void GatherInto(YBCommandGroup* group);
  // The identifier of a text as a decimal integer, held within 32 bits; 0
  // for none.
  static int32_t ReadNumber(const char* text);

  YBBot* Bot = nullptr;
  std::unique_ptr<YBIdentifierList> Assignment;
  std::unique_ptr<LumoObjects, tObjectDestroyer> State;
  // Set for good once the task joined a bot: from then on the bot owns it,
  // never the proposition that made it.
  bool JoinedBot = false;
  // Its place among the tasks that joined its bot (1 the first; 0 before
  // it joined one, or when it came from a stream): tells a task from the
  // one it replaced in logs and tests, where the two may share an address.
  uint32_t JoinNumber = 0;

 private:
  // Destroys the started state, its groups telling their bot of the units
  // the task gives up.
  void LetStateGo();

  YBCrewAssignment* Answering = nullptr;
  bool Answer = false;
  bool WasStartedWhenSaved = false;
  bool LettingGo = false;
};
