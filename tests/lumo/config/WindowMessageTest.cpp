/*
 * Checks that copying, assigning and storing a WindowMessage in a vector give separate values, so
 * changing one leaves the others as they were.
 */
#include "lumo/config/WindowMessage.h"

#include <gtest/gtest.h>
#include <vector>

namespace tavok::lumo
{
namespace
{

TEST(WindowMessage, CopiesAreIndependentValues)
{
    WindowMessage click(0x201, 1, (20 << 16) | 10);
    WindowMessage copy = click;
    copy.lparam(7);
    EXPECT_EQ(click.lparam(), (20 << 16) | 10);

    WindowMessage assigned;
    EXPECT_EQ(assigned.message(), 0);
    assigned = click;
    click.message(0x202);
    EXPECT_EQ(assigned.message(), 0x201);
    EXPECT_EQ(assigned.wparam(), 1u);

    // click now holds 0x202 while assigned kept 0x201, so front and back must differ.
    std::vector<WindowMessage> queue(3, click);
    queue.push_back(assigned);
    EXPECT_EQ(queue.back().message(), 0x201);
    EXPECT_EQ(queue.front().message(), 0x202);
}

} // namespace
} // namespace tavok::lumo
