// What every police task and proposition shares: class records, kinds,
// codes, properties and their labels, what setting each property does to a
// started task, the stream form, and the propositions' keys, descriptions
// and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/LumoClass.h"
#include "bot/YBCommandGroup.h"
#include "bot/YBCordon.h"
#include "bot/YBCrewAssignment.h"
#include "bot/YBPolicePropositions.h"
#include "bot/YBSupporterPropositions.h"
#include "bot/YBTaskAdvance.h"
#include "bot/YBTaskForm.h"
#include "tests/bot/PoliceFixture.h"

namespace bot_testing {
namespace {

using TaskPointer = std::unique_ptr<YBTask, tObjectDestroyer>;
using PropositionPointer = std::unique_ptr<YBProposition, tObjectDestroyer>;

// One stored property of a class record, as its field name and type name; comparing by value lets
// whole lists be checked with a single EXPECT_EQ.
struct Property {
  std::string field;
  std::string typeName;
  bool operator==(const Property&) const = default;
};

// Lets gtest print a mismatching Property as "field:type" in failure messages.
std::ostream& operator<<(std::ostream& out, const Property& property) {
  return out << property.field << ":" << property.typeName;
}

// Follows the record's linked list from firstProperty through next until null, so the properties
// come out in stored order; a record with none, like YBTaskChant's, gives an empty list. Each
// property must also carry kVersion_1_6_0_6, which the older-stream test below relies on.
std::vector<Property> PropertiesOf(const LumoClass* record) {
  std::vector<Property> properties;
  for (const LumoProperty* property = record->firstProperty; property != nullptr; property = property->next) {
    properties.push_back({property->fieldName, property->typeName});
    EXPECT_EQ(property->version, kVersion_1_6_0_6) << property->fieldName;
  }
  return properties;
}

// GetProperties fills the labels and the values as parallel lists; this keeps only the values, and
// LabelsOf below keeps only the labels.
YBTextList ValuesOf(YBTask& task) {
  YBTextList names;
  YBTextList values;
  task.GetProperties(names, values);
  return values;
}

YBTextList LabelsOf(YBTask& task) {
  YBTextList names;
  YBTextList values;
  task.GetProperties(names, values);
  return names;
}

// One row per task class. The stored properties (from the class record) and the shown labels need
// not match: the labels start with the base's Assignment, YBTaskRout shows Sector before Border,
// YBTaskBeer shows Limit and Sectors, and YBTaskGuardBorder hides its Sector. The cleared values
// are those of a factory-made task, where lists read " " and numbers "0".
struct FormCase {
  const char* className;
  const char* baseName;
  int32_t kind;
  std::vector<uint8_t> code;
  std::vector<Property> properties;
  YBTextList labels;
  YBTextList cleared;
  const char* text;
  YBTextList values;
};

// Built once on first use and returned by reference, so both tests that loop over it share the
// same rows.
const std::vector<FormCase>& FormCases() {
  static const std::vector<FormCase> cases = {
      {"YBTaskArrest", "YBTask", 20, {32, 32, 176}, {{"Targets", "tPointer"}, {"Prison", "tInteger"}},
       {"Assignment", "Targets", "Prison"}, {"AI", " ", "0"}, "Arrest 4-5 7,9 12", {"4-5", "7,9", "12"}},
      {"YBTaskGas", "YBTask", 17, {32, 32, 128}, {{"Targets", "tPointer"}}, {"Assignment", "Targets"}, {"AI", " "},
       "Gas 4-5 7-9", {"4-5", "7-9"}},
      {"YBTaskCheck", "YBTaskPolice", 16, {32, 32, 176}, {{"Target", "tInteger"}}, {"Assignment", "Target"},
       {"AI", "0"}, "Check 4 -1", {"4", " "}},
      {"YBTaskPatrol", "YBTaskPolice", 23, {176, 32, 32}, {{"Sector", "tInteger"}}, {"Assignment", "Sector"},
       {"AI", "0"}, "Patrol 4-6 3", {"4-6", "3"}},
      {"YBTaskAdvance", "YBTask", 22, {176, 32, 32}, {{"Position", "tInteger"}, {"Path", "tPointer"}},
       {"Assignment", "Position", "Path"}, {"AI", "0", " "}, "Advance 4-5 1 3,8", {"4-5", "1", "3,8"}},
      {"YBTaskCordonBorder", "YBTask", 21, {176, 32, 32}, {{"Border", "tInteger"}, {"Sector", "tInteger"}},
       {"Assignment", "Border", "Sector"}, {"AI", "0", "0"}, "Cordon 4-5 6 2", {"4-5", "6", "2"}},
      {"YBTaskRout", "YBTask", 18, {176, 32, 32}, {{"Border", "tInteger"}, {"Sector", "tInteger"}},
       {"Assignment", "Sector", "Border"}, {"AI", "0", "0"}, "Rout 4-5 2 6", {"4-5", "2", "6"}},
      {"YBTaskBeer", "YBTask", 15, {32, 176, 176}, {{"Sector", "tInteger"}, {"Limit", "tSingle"}},
       {"Assignment", "Limit", "Sectors"}, {"AI", "0", "0"}, "Beer 4-5 50 3", {"4-5", "50", "3"}},
      {"YBTaskTurret", "YBTask", 14, {32, 32, 176}, {{"Pile", "tInteger"}}, {"Assignment", "Pile"}, {"AI", "0"},
       "Turret 4-5 12", {"4-5", "12"}},
      {"YBTaskBrick", "YBTask", 13, {32, 32, 176}, {{"Targets", "tPointer"}, {"Pile", "tInteger"}},
       {"Assignment", "Targets", "Pile"}, {"AI", " ", "0"}, "Brick 4-5 7,9 12", {"4-5", "7,9", "12"}},
      {"YBTaskChant", "YBTask", 12, {176, 176, 32}, {}, {"Assignment"}, {"AI"}, "Chant 4-5", {"4-5"}},
      {"YBTaskHide", "YBTask", 11, {176, 176, 176}, {{"Sectors", "tPointer"}}, {"Assignment", "Sectors"},
       {"AI", " "}, "Hide 4-5 1,3", {"4-5", "1,3"}},
      {"YBTaskEnter", "YBTask", 10, {64, 64, 255}, {{"Targets", "tPointer"}}, {"Assignment", "Targets"},
       {"AI", " "}, "Enter 4-5 20,22", {"4-5", "20,22"}},
      {"YBTaskPushObstacle", "YBTask", 9, {176, 176, 176},
       {{"Obstacle", "tInteger"}, {"TargetX", "tInteger"}, {"TargetY", "tInteger"}},
       {"Assignment", "Obstacle ID", "Target X", "Target Y"}, {"AI", "0", "0", "0"}, "Pushobstacle 4-5 30 8 9",
       {"4-5", "30", "8", "9"}},
      // The Sector is stored but not shown, and set only by the proposition.
      {"YBTaskGuardBorder", "YBTask", 8, {176, 32, 32}, {{"Border", "tInteger"}, {"Sector", "tInteger"}},
       {"Assignment", "Border"}, {"AI", "0"}, "Guardborder 4-5 6", {"4-5", "6"}},
  };
  return cases;
}

class PolicePairFormTest : public PoliceTest {};

// For each class, checks the class record, then a task made by the factory with cleared fields,
// then one parsed from text. Since an ASSERT returns from the whole test, a failure in one row
// leaves the later rows unchecked.
TEST_F(PolicePairFormTest, EachTaskClassHasItsRecordKindCodeAndProperties) {
  for (const FormCase& c : FormCases()) {
    SCOPED_TRACE(c.className);
    const LumoClass* record = FindClass(c.className);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->baseName, c.baseName);
    EXPECT_EQ(record->version, kVersion_1_6_0_6);
    EXPECT_EQ(PropertiesOf(record), c.properties);

    // The factory's task has its fields cleared.
    TaskPointer made(dynamic_cast<YBTask*>(CreateObject(c.className, nullptr)));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClassName(), c.className);
    EXPECT_EQ(made->GetKind(), c.kind);
    // The buffer starts zeroed, so a byte that GetCode does not write shows as 0 against the
    // expected three.
    uint8_t code[3] = {};
    made->GetCode(code);
    EXPECT_EQ(std::vector<uint8_t>(code, code + 3), c.code);
    // Index 0 of both lists is the Assignment, so the i-th own property is at index i.
    EXPECT_EQ(LabelsOf(*made), c.labels);
    EXPECT_EQ(ValuesOf(*made), c.cleared);

    // The text form makes the kind by its name and sets every property.
    TaskPointer task(YBTask::CreateFromText(c.text));
    // The first word picks the class: for example "Cordon" makes YBTaskCordonBorder and
    // "Pushobstacle" makes YBTaskPushObstacle. In "Check 4 -1" a target of -1 reads back as " ".
    ASSERT_NE(task, nullptr);
    EXPECT_STREQ(task->GetClassName(), c.className);
    EXPECT_EQ(ValuesOf(*task), c.values);
  }
}

TEST_F(PolicePairFormTest, EachTaskRoundTripsThroughAStreamAndAnOlderStreamSkipsItsProperties) {
  for (const FormCase& c : FormCases()) {
    SCOPED_TRACE(c.className);
    TaskPointer task(YBTask::CreateFromText(c.text));
    ASSERT_NE(task, nullptr);
    const Bytes saved = SaveBytes(*task, kVersion_1_6_0_6);
    auto loaded = LoadBytes<YBTask>(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetClassName(), c.className);
    EXPECT_EQ(ValuesOf(*loaded), c.values);
    // Saving the loaded task must give identical bytes, so load must read back every field that
    // save writes, in the same order.
    EXPECT_EQ(SaveBytes(*loaded, kVersion_1_6_0_6), saved);

    const Bytes older = SaveBytes(*task, 0x01060005);
    EXPECT_LT(older.size(), saved.size());
    auto skipped = LoadBytes<YBTask>(older);
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(ValuesOf(*skipped), c.cleared);
  }
}

// Targets is YBTaskGas's only own property and is written last, so the list sits at the stream's
// end. With "7,260" that is a count of 2 and then 7 and 260 (0x104), each as four big-endian
// bytes: 12 bytes. No list writes four 0xFF bytes where the count would be, which is 8 bytes
// fewer.
TEST_F(PolicePairFormTest, AListPropertyIsStoredAsACountAndBigEndianIdentifiers) {
  TaskPointer none(YBTask::CreateFromText("Gas 4"));
  TaskPointer some(YBTask::CreateFromText("Gas 4 7,260"));
  const Bytes withNone = SaveBytes(*none, kVersion_1_6_0_6);
  const Bytes withSome = SaveBytes(*some, kVersion_1_6_0_6);
  // The list of two identifiers takes eight bytes more than no list at all.
  ASSERT_EQ(withSome.size(), withNone.size() + 8);
  const Bytes tail(withSome.end() - 12, withSome.end());
  EXPECT_EQ(tail, (Bytes{0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 1, 4}));
  const Bytes noneTail(withNone.end() - 4, withNone.end());
  EXPECT_EQ(noneTail, (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

// What setting a property of a started task does to its started state.
enum class Effect {
  Kept,            // the state and everything in it stay
  Stopped,         // the task is no longer started
  Restarted,       // stopped and started again: a fresh state
  StateDestroyed,  // the state is gone, the task's other working parts stay
};

// SetProperty answers -1 for an index the task takes and 0 for one it ignores. Each case sets the
// same value again, so only the effect on the started state differs.
TEST_F(PolicePairFormTest, SettingEachOwnIndexStopsRestartsOrKeepsTheStartedTask) {
  ASSERT_NE(MakePoliceBase(), nullptr);
  YBUnit* rioter = Rioter(6, 6);
  const std::string squad = IdsOf({Police(8, 8), Police(9, 8)});
  const std::string target = std::to_string(rioter->GetID());
  // The Advance path is two border numbers joined by a comma; the Cordon and Rout cases use the
  // first of them as their border.
  const std::string border = std::to_string(BorderBetween(3, 0));
  const std::string path = border + "," + std::to_string(BorderBetween(3, 5));
  struct Case {
    std::string text;
    int32_t index;
    std::string value;
    Effect effect;
  };
  // Index 1 and 2 follow the label order, not the stored one: for Rout, index 1 is the Sector and
  // index 2 the Border.
  const Case cases[] = {
      {"Arrest " + squad + " " + target + " 0", 1, target, Effect::Restarted},
      {"Arrest " + squad + " " + target + " 0", 2, "0", Effect::Restarted},
      {"Gas " + squad + " " + target, 1, target, Effect::Stopped},
      {"Check " + squad + " " + target, 1, target, Effect::Stopped},
      {"Patrol " + squad + " 3", 1, "3", Effect::Restarted},
      {"Advance " + squad + " 0 " + path, 1, "0", Effect::Kept},
      {"Advance " + squad + " 0 " + path, 2, path, Effect::StateDestroyed},
      {"Cordon " + squad + " " + border + " 3", 1, border, Effect::Kept},
      {"Cordon " + squad + " " + border + " 3", 2, "3", Effect::Kept},
      {"Rout " + squad + " 3 " + border, 1, "3", Effect::Kept},
      {"Rout " + squad + " 3 " + border, 2, border, Effect::Kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " index " + std::to_string(c.index));
    auto* task = AddTask<YBTask>(c.text);
    ASSERT_NE(task, nullptr);
    // A state exists only after Start, so the marker below can be added only to a started task.
    ASSERT_TRUE(task->Start());
    ASSERT_TRUE(task->IsStarted());
    // A marker in the state tells a kept state from a fresh one.
    auto* marker = new YBCommandStopGroup(bot, task);
    // AddToState appends, so a state that was kept still has the marker as its last entry; a fresh
    // state has no entry equal to it.
    task->AddToState(marker);
    EXPECT_EQ(task->SetProperty(c.index, c.value.c_str()), -1);
    // The value read back must be the new one in every case, even where the task was also stopped
    // or restarted.
    EXPECT_EQ(ValuesOf(*task)[static_cast<size_t>(c.index)], c.value);
    switch (c.effect) {
      case Effect::Kept:
        ASSERT_TRUE(task->IsStarted());
        EXPECT_EQ((*task->State)[task->State->count - 1], marker);
        break;
      case Effect::Stopped:
        EXPECT_FALSE(task->IsStarted());
        break;
      case Effect::Restarted:
        ASSERT_TRUE(task->IsStarted());
        for (int32_t index = 0; index < task->State->count; ++index) {
          EXPECT_NE(dynamic_cast<YBCommandStopGroup*>((*task->State)[index]), marker);
        }
        break;
      case Effect::StateDestroyed:
        EXPECT_FALSE(task->IsStarted());
        // For YBTaskAdvance, changing the path drops the started state but keeps its Cordon.
        EXPECT_NE(static_cast<YBTaskAdvance*>(task)->Cordon, nullptr);
        break;
    }
    // Other indexes are the base's: 0 is the Assignment, the rest nothing.
    EXPECT_EQ(task->SetProperty(5, "1"), 0);
    EXPECT_EQ(task->SetProperty(0, "AI"), -1);
    EXPECT_FALSE(task->IsStarted());
    // The task is taken out of the bot before it is destroyed.
    bot->RemoveTask(task);
    DestroyObject(task);
  }
}

TEST_F(PolicePairFormTest, PropositionsHaveNoClassRecordAndTheirKeysDescriptionsAndCopies) {
  const YBIdentifierList enterFew({3, 5, 7});
  const YBIdentifierList enterMany({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
  struct Case {
    YBProposition* proposition;
    const char* className;
    int32_t kind;
    uint32_t key;
    const char* description;
  };
  // Keys are the kind shifted left 16, XORed with the first field and the second field shifted
  // left 8: for Arrest(5, 300) that is 1310720 ^ 5 ^ 76800. YBPropositionEnter XORs the i-th
  // identifier shifted left by i modulo 16. For 1 to 17, the kind's bits 0xA0000 cancel exactly
  // against 14<<13, 15<<14 and 16<<15, and the XOR ends at 0x8468, which is 33896.
  const Case cases[] = {
      {new YBPropositionArrest(5, 300), "YBPropositionArrest", 20, (20u << 16) ^ 5u ^ (300u << 8),
       "Arrest crew 5 prison 300"},
      // Unsigned words: -1 is all ones, and a prison's top bits are shifted out.
      {new YBPropositionArrest(-1, 0x01000001), "YBPropositionArrest", 20, ~(20u << 16) ^ 0x100u,
       "Arrest crew -1 prison 16777217"},
      {new YBPropositionGas(7), "YBPropositionGas", 17, (17u << 16) ^ 7u, "Gas crew 7"},
      {new YBPropositionCheck(9), "YBPropositionCheck", 16, (16u << 16) ^ 9u, "Check thing 9"},
      {new YBPropositionPatrol(4), "YBPropositionPatrol", 23, (23u << 16) ^ 4u, "Patrol sector 4"},
      {new YBPropositionCordon(6, 2), "YBPropositionCordon", 21, (21u << 16) ^ 2u ^ (6u << 8), "Cordon 2 @6"},
      {new YBPropositionRout(2, 6), "YBPropositionRout", 18, (18u << 16) ^ 2u ^ (6u << 8), "Rout 2 to 6"},
      // The sector's key times the limit: 983047 x 0.5.
      {new YBPropositionBeer(7, 0.5f), "YBPropositionBeer", 15, 491523u, "Beer 0.50 @ 7"},
      {new YBPropositionBeer(7, 0.0f), "YBPropositionBeer", 15, 0u, "Beer 0.00 @ 7"},
      {new YBPropositionTurret(4), "YBPropositionTurret", 14, (14u << 16) ^ 4u, "Turret in sector 4"},
      {new YBPropositionBrick(5, 300), "YBPropositionBrick", 13, (13u << 16) ^ 5u, "Brick crew 5 pile 300 "},
      {new YBPropositionChant, "YBPropositionChant", 12, 12u << 16, "Chant"},
      {new YBPropositionEnter(&enterFew), "YBPropositionEnter", 10, (10u << 16) ^ 3u ^ (5u << 1) ^ (7u << 2),
       "Enter 3,5,7"},
      // The seventeenth identifier is shifted by 0 again.
      {new YBPropositionEnter(&enterMany), "YBPropositionEnter", 10, 33896u, "Enter 1-17"},
      {new YBPropositionEnter(nullptr), "YBPropositionEnter", 10, 10u << 16, "Enter "},
      {new YBPropositionGuardBorder(6, 2), "YBPropositionGuardBorder", 8, (8u << 16) ^ 2u ^ (6u << 8),
       "Guard border 6"},
  };
  for (const Case& c : cases) {
    PropositionPointer proposition(c.proposition);
    SCOPED_TRACE(c.description);
    EXPECT_STREQ(proposition->GetClassName(), c.className);
    // A proposition has a class name but no registered class record, unlike the tasks above.
    EXPECT_EQ(FindClass(c.className), nullptr);
    EXPECT_EQ(proposition->GetKind(), c.kind);
    EXPECT_EQ(proposition->GetKey(), c.key);
    EXPECT_EQ(proposition->GetDescription(), c.description);
    // A copy must have the same class, key and description.
    PropositionPointer copy(proposition->Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetClassName(), c.className);
    EXPECT_EQ(copy->GetKey(), c.key);
    EXPECT_EQ(copy->GetDescription(), c.description);
  }
}

// The key becomes a float, is multiplied, and is truncated toward zero. Products that are negative
// or NaN give 0, and one past the 32-bit range gives 0xFFFFFFFF.
TEST_F(PolicePairFormTest, AScaledKeyIsTheFloatProductTruncated) {
  struct Case {
    uint32_t key;
    float factor;
    uint32_t scaled;
  };
  // 15 << 16 is 983040, and XOR with 7 gives 983047, YBTaskBeer's kind with sector 7.
  const uint32_t beer = (15u << 16) ^ 7u;  // 983047
  const Case cases[] = {
      {beer, 0.5f, 491523u},  // 491523.5 truncated
      {beer, 0.25f, 245761u},
      {beer, 1.0f, beer},
      {beer, 0.0f, 0u},
      {beer, -0.5f, 0u},
      // A key past 2^24 is rounded to a float before the product.
      {0x01000001u, 1.0f, 0x01000000u},
      {0xFFFFFFFFu, 2.0f, 0xFFFFFFFFu},
      {beer, std::nanf(""), 0u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(YBTaskForm::ScaledKey(c.key, c.factor), c.scaled) << c.key << " x " << c.factor;
  }
}

// Each proposition must build its task with the Assignment "AI" and its own fields as text.
TEST_F(PolicePairFormTest, PropositionsMakeTheirTasksWithTheirFields) {
  YBUnit* first = Rioter(6, 6);
  YBUnit* second = Rioter(7, 6);
  // Two rioters placed side by side share one Assignment, whose crew is the one the crew-based
  // propositions name.
  ASSERT_EQ(first->Assignment, second->Assignment);
  const int32_t crew = first->Assignment->GetCrewID();
  // The expected targets of Arrest, Gas and Brick are the crew's units, written in the identifier
  // list's text form.
  const std::string targets = YBIdentifierList({first->GetID(), second->GetID()}).ToText();
  struct Case {
    YBProposition* proposition;
    const char* text;  // the task's text without its Assignment
  };
  const std::string arrest = "Arrest AI " + targets + " 44";
  const std::string gas = "Gas AI " + targets;
  const std::string brick = "Brick AI " + targets + " 44";
  const YBIdentifierList enterTargets({3, 5});
  // The text need not copy the constructor's order or every field: Beer's 0.5 reads "50",
  // Cordon(6, 2) reads "6 2", and GuardBorder drops its sector. Turret is left out because the
  // level has no pile.
  const Case cases[] = {
      {new YBPropositionArrest(crew, 44), arrest.c_str()},
      {new YBPropositionGas(crew), gas.c_str()},
      {new YBPropositionCheck(12), "Check AI 12"},
      {new YBPropositionPatrol(4), "Patrol AI 4"},
      {new YBPropositionCordon(6, 2), "Cordon AI 6 2"},
      {new YBPropositionRout(2, 6), "Rout AI 2 6"},
      {new YBPropositionBeer(7, 0.5f), "Beer AI 50 7"},
      {new YBPropositionBrick(crew, 44), brick.c_str()},
      {new YBPropositionChant, "Chant AI"},
      {new YBPropositionEnter(&enterTargets), "Enter AI 3,5"},
      {new YBPropositionGuardBorder(6, 2), "Guardborder AI 6"},
  };
  for (const Case& c : cases) {
    PropositionPointer proposition(c.proposition);
    SCOPED_TRACE(c.text);
    YBTask* task = proposition->GetTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetText(), c.text);
    // A second GetTask returns the same task, not a new one.
    EXPECT_EQ(proposition->GetTask(), task);
  }
  // A crew without a crew assignment gives the arrest and gas nothing to do.
  PropositionPointer arrestNobody(new YBPropositionArrest(crew + 100, 0));
  EXPECT_EQ(arrestNobody->GetTask(), nullptr);
  PropositionPointer gasNobody(new YBPropositionGas(crew + 100));
  EXPECT_EQ(gasNobody->GetTask(), nullptr);
  PropositionPointer brickNobody(new YBPropositionBrick(crew + 100, 44));
  EXPECT_EQ(brickNobody->GetTask(), nullptr);
  // No pile in the sector: no turret task.
  PropositionPointer turretWithoutPile(new YBPropositionTurret(4));
  EXPECT_EQ(turretWithoutPile->GetTask(), nullptr);
}

}  // namespace
}  // namespace bot_testing
