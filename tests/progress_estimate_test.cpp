#include <gtest/gtest.h>

#include "search/progress_estimate.h"

namespace velorn {
namespace {

TEST(ProgressEstimate, ShareAndTimeLeftFromTheRateSinceProgressBegan)
{
    ProgressEstimate e;
    EXPECT_FALSE(e.share());
    EXPECT_FALSE(e.secondsLeft());
    e.observe(0.5, 0, 0);  // total not known yet
    EXPECT_FALSE(e.share());
    // Reading the tables took 2 s before the first count: not part of the rate.
    e.observe(2.0, 0, 100);
    EXPECT_DOUBLE_EQ(*e.share(), 0.0);
    EXPECT_FALSE(e.secondsLeft());
    e.observe(2.1, 5, 100);
    EXPECT_FALSE(e.secondsLeft()) << "too short a span to tell";
    e.observe(3.0, 25, 100);
    EXPECT_DOUBLE_EQ(*e.share(), 0.25);
    EXPECT_DOUBLE_EQ(*e.secondsLeft(), 3.0);  // 25 a second, 75 to go
    e.observe(4.0, 100, 100);
    EXPECT_DOUBLE_EQ(*e.secondsLeft(), 0.0);
}

TEST(ProgressEstimate, AnotherCountStartsAfresh)
{
    ProgressEstimate e;
    e.observe(0, 0, 10);
    e.observe(1, 10, 10);
    e.observe(1.5, 0, 40);  // a new phase
    EXPECT_DOUBLE_EQ(*e.share(), 0.0);
    EXPECT_FALSE(e.secondsLeft());
    e.observe(2.5, 10, 40);
    EXPECT_DOUBLE_EQ(*e.secondsLeft(), 3.0);
}

}  // namespace
}  // namespace velorn
