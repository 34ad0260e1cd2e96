#include "sunvale/shell/TopScreenWatch.h"

#include <gtest/gtest.h>

namespace
{

using tavok::sunvale::TopScreenWatch;

// Only the addresses count: the screens are never touched.
const auto* const shop = reinterpret_cast<const tavok::screens::Screen*>(0x1000);
const auto* const message = reinterpret_cast<const tavok::screens::Screen*>(0x2000);

TEST(TopScreenWatch, ANewScreenWhereAFreedOneStoodCountsAsChanged)
{
    TopScreenWatch watch;
    const struct
    {
        const tavok::screens::Screen* top;
        const char* path;
        bool changed;
    } frames[] = {
        {shop, "root/shop_screen_farm", true},
        {shop, "root/shop_screen_farm", false},
        {shop, "root/game_screen", true}, // the shop freed, the farm made at its address
        {message, "root/message_screen", true},
        {shop, "root/game_screen", true}, // back once the message closed
        {nullptr, "", true},
        {nullptr, "", false},
    };
    for (const auto& frame : frames)
        EXPECT_EQ(watch.changed(frame.top, frame.path), frame.changed) << frame.path;
}

} // namespace
