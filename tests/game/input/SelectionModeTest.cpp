#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InputFixture.h"
#include "game/CommandOrders.h"
#include "logic/core/COrderPackage.h"

namespace input_testing {
namespace {

using PackageOwner = std::unique_ptr<COrderPackage, decltype(&DeleteOrderPackage)>;

std::string PayloadOf(const COrderPackage& package) {
  return std::string(reinterpret_cast<const char*>(package.Data.get()),
                     static_cast<size_t>(package.Length));
}

constexpr int32_t kPlayer = 2;
constexpr int32_t kTarget = 17;

struct SelectionModeCase {
  int32_t mode;
  bool builds;
  bool add, select;
};

class SelectionMode : public testing::TestWithParam<SelectionModeCase> {};

TEST_P(SelectionMode, GivesTheFlagsOfItsMode) {
  const SelectionModeCase& test = GetParam();
  PackageOwner single(BuildSelectionOrder(kPlayer, kTarget, test.mode), &DeleteOrderPackage);
  PackageOwner group(BuildGroupSelectionOrder(kPlayer, 255, test.mode), &DeleteOrderPackage);
  if (!test.builds) {
    EXPECT_EQ(single, nullptr);
    EXPECT_EQ(group, nullptr);
    return;
  }
  ASSERT_NE(single, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(single->Kind, 3);
  EXPECT_EQ(PayloadOf(*single), OnThing(kPlayer, kTarget, test.add, test.select));
  EXPECT_EQ(group->Kind, 4);
  EXPECT_EQ(PayloadOf(*group), OfGroup(kPlayer, 255, test.add, test.select));
}

INSTANTIATE_TEST_SUITE_P(Modes, SelectionMode,
                         testing::Values(SelectionModeCase{0, true, false, true},
                                         SelectionModeCase{1, true, true, true},
                                         SelectionModeCase{2, true, true, false},
                                         SelectionModeCase{3, false, false, false},
                                         SelectionModeCase{-1, false, false, false}));

}  // namespace
}  // namespace input_testing
