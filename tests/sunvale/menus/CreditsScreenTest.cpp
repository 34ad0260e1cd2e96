/*
 * Runs the credits roll on a fake clock and checks which lines are read, how they cross the screen
 * and when the screen is released. The lines are put into the skin under numbered keys before a
 * screen is made. Each tick moves the clock and then steps the app, which starts text chunks in
 * rows and carries them along. Most checks wait for a state of the chunk list instead of counting
 * ticks, because the gaps between chunks vary.
 */
#include "sunvale/menus/CreditsScreen.h"

#include "MenuFixture.h"
#include "lumo/skin/Skin.h"
#include "lumo/spots/AnimationSpot.h"
#include "lumo/text/StringSpot.h"
#include "lumo/text/TextSpot.h"
#include "tavok/object/VitalityRef.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::sunvale::menu_test
{
namespace
{

// Text-only pests: the fixture's images hold no pest, and with no kinds none is looked for.
class Credits : public MenuFixture
{
protected:
    // The spawn gap is wall-clock time: the fake clock runs with the steps.
    Credits()
    {
        clock.set_ms(1000000);
        // A fixed seed gives the random choices the same course in each run.
        tavok::srand(1);
        lumo::skin()->set_text("root/credits/@back", L"Esc");
    }
    void lines(const std::vector<std::pair<int, std::wstring>>& keyed)
    {
        // The number becomes part of the key: 5 is stored as root/credits/@t5, and a number left
        // out leaves a gap.
        for (const auto& [index, text] : keyed)
            lumo::skin()->set_text("root/credits/@t" + std::to_string(index), text);
    }
    void tick()
    {
        // The clock goes first, so that the step already sees the new time.
        clock.advance_ms(32);
        step();
    }
    // Steps until the condition holds; false after too many.
    template <class F> bool run_until(F done, int limit = 20000)
    {
        // The default limit is 20000 ticks of 32 ms, which is 640 seconds of fake time, so a
        // condition that never holds ends the wait.
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            tick();
        }
        // The last tick may have brought the condition about, so it is asked once more.
        return done();
    }
};

TEST_F(Credits, LinesAreReadInKeyOrderAcrossGapsUpToTheEndMark)
{
    // Keys 1, 3 and 4 are missing and must not stop the reading; the mark at 6 must, so the text
    // at 7 stays out.
    lines({{0, L"first"}, {2, L"second"}, {5, L"third"}, {6, L"%end%"}, {7, L"never"}});
    CreditsScreen credits(*session, "");
    EXPECT_EQ(credits.lines(), (std::vector<std::wstring>{L"first", L"second", L"third"}));
    EXPECT_FALSE(credits.has_publisher_text());
    EXPECT_EQ(credits.back_hint().position().y(), 550);
    // The hint is centred on x 400: its left edge lies half its width before that.
    EXPECT_EQ(credits.back_hint().position().x(), 400 - credits.back_hint().dimensions().width() / 2);
}

TEST_F(Credits, WithoutLinesNoPestEverComes)
{
    CreditsScreen credits(*session, "larkhollow");
    screens().push_screen(&credits);
    // A hundred ticks are 3.2 seconds of fake time.
    for (int i = 0; i < 100; ++i)
        tick();
    EXPECT_TRUE(credits.lines().empty());
    EXPECT_TRUE(credits.chunks().empty());
    EXPECT_TRUE(credits.has_publisher_text());
}

TEST_F(Credits, WithoutAPestOrItsPictureTheLinesTravelAlone)
{
    lines({{0, L"alone"}});
    for (const char* kinds : {"", " ; ", "ghost"}) // no name, an empty name, a pest without picture
    {
        // The kinds are set before the screen is made, so that each pass has a screen built with
        // its own value.
        put("root/loading", "bugs", kinds);
        CreditsScreen credits(*session, "");
        screens().push_screen(&credits);
        tick();
        ASSERT_EQ(credits.chunks().size(), 1u) << kinds;
        const CreditsScreen::Chunk& chunk = *credits.chunks()[0];
        EXPECT_EQ(chunk.creature(), nullptr) << kinds;
        EXPECT_EQ(chunk.direction(), 0) << "the first row enters from the right";
        // The place is kept as a number, since the chunk itself moves on with the next tick.
        const int x = chunk.text().position().x();
        tick();
        EXPECT_LT(chunk.text().position().x(), x) << "moving left";
        // A chunk that is through may be seen in the list as finished or may already be taken out;
        // either counts.
        EXPECT_TRUE(run_until([&] { return credits.chunks().empty() || credits.chunks()[0]->finished(); }));
        // The screen is a local of this pass, so it leaves the stack before the next pass pushes
        // its own.
        screens().pop_screen();
        tick();
    }
}

TEST_F(Credits, ASixthLineWaitsForTheWholeBatchThenTakesTheTopRowFromTheRight)
{
    put("root/loading", "bugs", "");
    lines({{0, L"a"}, {1, L"b"}, {2, L"c"}, {3, L"d"}, {4, L"e"}, {5, L"f"}});
    CreditsScreen credits(*session, "");
    screens().push_screen(&credits);
    ASSERT_TRUE(run_until([&] { return credits.chunks().size() == 5; }));
    // The rows lie 90 apart: row i is at 50 + 90 * i, so the fifth is at 410.
    const std::vector<int> rows = {50, 140, 230, 320, 410};
    for (size_t i = 0; i < 5; ++i)
    {
        // Directions alternate by row: 0, 1, 0, 1, 0.
        EXPECT_EQ(credits.chunks()[i]->direction(), static_cast<int>(i % 2));
        EXPECT_EQ(static_cast<int>(credits.chunks()[i]->position().y()), rows[i]);
    }
    EXPECT_EQ(credits.next_line(), 5);
    // Any change of the count ends this wait. Had the sixth line joined the five, or had a single
    // chunk been replaced by it, the next line would no longer be 5.
    ASSERT_TRUE(run_until([&] { return credits.chunks().size() != 5; }));
    EXPECT_EQ(credits.next_line(), 5) << "the batch cleared, the sixth not started yet";
    ASSERT_TRUE(run_until([&] { return credits.chunks().size() == 1; }));
    EXPECT_EQ(credits.chunks()[0]->text().text(), L"f");
    EXPECT_EQ(credits.chunks()[0]->direction(), 0);
    EXPECT_EQ(static_cast<int>(credits.chunks()[0]->position().y()), 50);
    // After the last line the roll starts again from the first.
    ASSERT_TRUE(run_until(
        [&]
        {
            // A next line of 1 together with the text "a" shows that the first line has been
            // started anew, and not that the old chunk is still there.
            return credits.next_line() == 1 && !credits.chunks().empty() &&
                   credits.chunks()[0]->text().text() == L"a";
        }));
}

TEST_F(Credits, EscapeLeavesAndTheScreenGoesOnlyOnceTheStackIsDoneWithIt)
{
    lines({{0, L"one"}});
    lumo::BasicScreen below(app.screen_system(), "root/main_menu");
    screens().push_screen(&below);
    push_credits_screen(*session);
    tick();
    auto* credits = dynamic_cast<CreditsScreen*>(screens().top_screen());
    ASSERT_NE(credits, nullptr);
    // Watches the screen without owning it: it gives null once the screen is destroyed.
    VitalityRef alive(credits);
    key(platform::msg::VK_ESCAPE);
    tick();
    tick();
    EXPECT_EQ(screens().top_screen(), &below);
    // Until this call the stack may still hold the screen that left, so only afterwards must the
    // watcher be empty.
    app.screen_system().release_kept_screens();
    EXPECT_EQ(alive.get(), nullptr) << "released after it left";
    release_credits_screen();
}

} // namespace
} // namespace tavok::sunvale::menu_test
