/*
 * Checks that deleting through the root type reaches the derived destructor, and that time stamps
 * come from the installed clock.
 */
#include "foundation/root.hpp"
#include "platform/clock.hpp"

#include <gtest/gtest.h>

namespace
{

struct DERIVED : TRV_ROOT
{
    explicit DERIVED(bool *flag) : destroyed(flag) {}
    ~DERIVED() override { *destroyed = true; }
    // Points outside the object, so the flag can still be read after the delete.
    bool *destroyed;
};

TEST(Root, DeleteThroughRootRunsDerivedDestructor)
{
    bool destroyed = false;
    TRV_ROOT *root = new DERIVED(&destroyed);
    delete root;
    EXPECT_TRUE(destroyed);
}

TEST(Root, StampCurrentTimeReadsTheProgramClock)
{
    platform::TEST_CLOCK clock(1700000000);
    platform::SetClock(&clock);
    std::uint32_t out = 0;
    EXPECT_EQ(StampCurrentTime(nullptr, &out), 1700000000u);
    EXPECT_EQ(out, 1700000000u);
    EXPECT_EQ(StampCurrentTime(nullptr, nullptr), 1700000000u);
    // The clock is local to this test, so it must be unset before it goes.
    platform::SetClock(nullptr);
}

} // namespace
