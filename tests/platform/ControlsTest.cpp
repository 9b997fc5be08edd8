// The rules of the control models that hold whatever shows them: what a click does to a check
// box, and what choosing one option button does to the others of its group.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Controls.h"

namespace brindle {
namespace {

TEST(CheckBoxControl, AClickChecksAnUncheckedOrGrayedBoxAndUnchecksACheckedOne) {
    struct Case {
        int before;
        int after;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 1}}) {
        CheckBoxControl box;
        box.Value = c.before;
        box.Click();
        EXPECT_EQ(box.Value, c.after) << "from " << c.before;
    }
}

TEST(OptionButtonControl, ChoosingOneClearsTheOthersOfItsGroupOnly) {
    OptionButtonControl daily, weekly, monthly, elsewhere;
    weekly.Value = true;
    elsewhere.Value = true;  // another container's choice
    const std::vector<OptionButtonControl*> group{&daily, &weekly, &monthly};

    ChooseOption(group, monthly);
    EXPECT_FALSE(daily.Value);
    EXPECT_FALSE(weekly.Value);
    EXPECT_TRUE(monthly.Value);
    EXPECT_TRUE(elsewhere.Value);

    ChooseOption(group, monthly);  // the chosen one again: it stays chosen
    EXPECT_TRUE(monthly.Value);
    EXPECT_FALSE(daily.Value || weekly.Value);
}

}  // namespace
}  // namespace brindle
