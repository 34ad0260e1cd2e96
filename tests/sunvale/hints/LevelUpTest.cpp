// The level-up panel picks a skill and spends the point on it; the view mode only shows; the
// special-skill panels raise their skill once and queue for 10 seconds each.
#include "../game/GameFixture.h"
#include "HintsFixture.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/controls/ProgressAnimSpot.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/HeartProgress.h"
#include "sunvale/hints/LevelUpControl.h"
#include "sunvale/hints/LevelUpScreen.h"
#include "sunvale/hints/SkillUpControl.h"
#include "sunvale/hints/SkillUpQueue.h"
#include "sunvale/images/GameDocuments.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::farmscreens_test
{
namespace
{

// The numbers the tests below count on: farmer has two levels to complete, helper and warrior one
// each. One warrior level adds 0.2 to attack, and the attack_specific limit of 0.5 is what a
// special-skill panel measures its bar against.
const char* const level_up_skills_xml = R"(<character>
  <skills>
    <farmer><level><hungry k="0.1"/></level><level><hungry k="0.1"/></level></farmer>
    <helper><level><helper_attack k="0.1"/></level></helper>
    <warrior><level><attack k="0.2"/></level></warrior>
  </skills>
  <skill_limits attack_specific="0.5"/>
</character>)";

class LevelUpPanel : public HintsFixture
{
protected:
    // Replaces the game's skills and level lengths before a test builds its panel, so the tests
    // don't depend on the shipped skill data.
    LevelUpPanel()
    {
        skills_xml = gametest::document(level_up_skills_xml);
        game->skills() = Skills(*skills_xml);
        // Levels of 10 experience points each, so that experience gives skill points.
        sunvale::skills_document()->set_attribute("exp_levels/level", "l", L"10");
        // Sets the value the game already has: the call is made for its side effect and has to
        // come after the level lengths change.
        game->set_difficult(game->difficult());
        // The progress glasses' bar picture is a skin resource.
        add_skin_image("root/level_up/bar", 50, 6, 0xFF20C020);
        for (const char* skill : {"farmer", "helper", "warrior"})
            put(std::string("root/level_up/progresses/") + skill + "/progress", "image", "root/level_up/bar");
    }

    // A member, so the parsed document stays alive through the test body.
    std::unique_ptr<lumo::xml::Document> skills_xml;
};

TEST_F(LevelUpPanel, WithoutAHelperTheHelperSkillIsBlockedAndTheChoiceIsRandom)
{
    std::map<std::string, int> chosen;
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        // The panel picks its skill while it is constructed, so the seed has to be set first.
        // Fixed seeds make the dozen choices the same in every run.
        tavok::srand(seed);
        LevelUpControl panel(*session, false);
        EXPECT_FALSE(panel.selecters().at("helper")->is_enabled());
        ASSERT_NE(panel.selected(), nullptr);
        ++chosen[panel.selected()->skill()];
        EXPECT_FALSE(panel.ok_button().is_visible());
        EXPECT_TRUE(panel.level_up_button().is_visible());
    }
    // A map's count() tells whether the key is there, not how often the skill was picked.
    EXPECT_EQ(chosen.count("helper"), 0u);
    EXPECT_EQ(chosen.size(), 2u) << "both candidates come up over a dozen seeds";

    LevelUpControl view(*session, true);
    EXPECT_TRUE(view.selecters().at("helper")->is_enabled()) << "the view shows every skill";
    EXPECT_TRUE(view.ok_button().is_visible());
}

TEST_F(LevelUpPanel, ConfirmingSpendsThePointOnTheChosenSkillOnce)
{
    game->add_experience(100000);
    const int points = game->skill_points();
    ASSERT_GT(points, 0);
    LevelUpControl panel(*session, false);
    LevelUpControl::SkillSelecter& warrior = *panel.selecters().at("warrior");
    LevelUpControl::SkillSelecter& farmer = *panel.selecters().at("farmer");
    // The panel opens with a random choice, so farmer is selected explicitly to give the switch to
    // warrior a known start.
    farmer.select();
    EXPECT_GT(farmer.progress_spot().next_progress(), farmer.progress_spot().progress())
        << "the gain previewed";
    warrior.select();
    EXPECT_EQ(farmer.progress_spot().next_progress(), farmer.progress_spot().progress())
        << "the previous choice drops its preview";
    // The text already counts the pending point: it reads 1 before the confirm and still 1 after
    // it.
    EXPECT_EQ(panel.level_text("warrior"), L"1");
    panel.confirm();
    // The second confirm must do nothing, or the points would drop by two.
    panel.confirm();
    EXPECT_TRUE(panel.is_confirmed());
    EXPECT_EQ(game->skill_points(), points - 1);
    EXPECT_EQ(game->skills().level("warrior"), 1);
    // A base of 1 plus the 0.2 of warrior's single level.
    EXPECT_FLOAT_EQ(game->skills().value("attack"), 1.2f);
    EXPECT_EQ(panel.level_text("warrior"), L"1");
}

TEST_F(LevelUpPanel, WithEverySkillCompleteThePointIsStillSpent)
{
    game->add_experience(100000);
    // Farmer comes twice because it has two levels. The infos are read anew in each pass, so the
    // second raise starts from the state the first one left.
    for (const char* skill : {"farmer", "farmer", "warrior"})
    {
        std::map<std::string, SkillInfo> infos;
        game->skills().skill_infos(infos);
        game->skills().raise(infos.at(skill));
    }
    // Read after the raises, so only the panel's own spending is measured.
    const int points = game->skill_points();
    LevelUpControl panel(*session, false);
    EXPECT_EQ(panel.selected(), nullptr) << "farmer and warrior are complete, the helper is missing";
    panel.confirm();
    EXPECT_TRUE(panel.is_confirmed());
    EXPECT_EQ(game->skill_points(), points - 1);
}

TEST_F(LevelUpPanel, EscapeClosesOnlyTheViewAndTheBalloonShowsOncePerProfile)
{
    // The order matters: the first pass marks the balloon as shown in the profile, so the second
    // screen must come without one.
    for (const bool view_only : {false, true})
    {
        SCOPED_TRACE(view_only);
        // The screen lives on this pass's stack while the screen system holds its address, so it
        // must be closed before the pass ends: by Escape in the view, by the confirm below
        // otherwise.
        LevelUpScreen screen(*session, view_only);
        screens().push_modal_screen(&screen);
        settle();
        key(27);
        settle();
        EXPECT_EQ(screens().contains_screen(&screen), !view_only);
        EXPECT_TRUE(session->user()->tutorial_shown("level_up_tt_showed"));
        EXPECT_EQ(screen.balloon() != nullptr, !view_only) << "only the first screen shows it";
        if (screens().contains_screen(&screen))
        {
            screen.panel().confirm();
            settle();
            EXPECT_FALSE(screens().contains_screen(&screen)) << "a spent point closes the screen";
        }
    }
}

TEST_F(LevelUpPanel, ASpecialSkillPanelRaisesItsSkillAndNamesIt)
{
    put("root/game_screen/special_skill_up/progress/attack_specific", "progress_color", "1; 2; 3");
    SkillUpControl panel(game->skills(), "attack_specific_snail", 0.25f);
    EXPECT_FLOAT_EQ(panel.progress_before(), 0.0f);
    // A raise of 0.25 against the limit of 0.5 fills half the bar.
    EXPECT_FLOAT_EQ(panel.progress_after(), 0.5f);
    EXPECT_EQ(panel.sentence(), L"root/skill_up/@attack_specific_text") << "the skin has no text: its path";
    EXPECT_FLOAT_EQ(panel.bar().next_progress(), 0.5f);
    // Three steps of 0.4 add up to 1.2, and the value stops at 1.
    for (const float expected : {0.4f, 0.8f, 1.0f})
    {
        panel.advance(0.4f);
        EXPECT_FLOAT_EQ(panel.show_in(), expected);
    }
}

TEST_F(LevelUpPanel, SpecialSkillPanelsFollowEachOtherEveryTenSeconds)
{
    // Declared before the queue, so it outlives the panels the queue attaches to it.
    lumo::Control host;
    SkillUpQueue queue(host);
    SkillEvents& events = game->skill_events();
    const auto count = [&events, this](const std::string& key)
    {
        // Ten counts reach the step value of 10 in the events loaded below, so one call earns
        // exactly one panel. The events must be loaded before the first call.
        for (int i = 0; i < 10; ++i)
            events.count(game->skills(), key, "kill_bugs_specific");
    };
    game->skill_events().load_events(*gametest::document(
        R"(<character><events><kill_bugs_specific><step value="10"><attack k="0.1"/></step></kill_bugs_specific></events></character>)"));
    count("attack_specific_snail");
    count("attack_specific_beetle");
    queue.update(*game, 0.032f);
    ASSERT_EQ(queue.entries().size(), 2u);
    EXPECT_EQ(queue.entries().front().control->parent(), &host);
    EXPECT_EQ(queue.entries().back().control->parent(), nullptr) << "one panel on screen at a time";
    // Kept to prove that the panel shown later is this same object, moved up and not made anew.
    const SkillUpControl* second = queue.entries().back().control.get();
    // 312 steps of 0.032 make 9.984 seconds and one more makes 10.016. The update that took the
    // panels in is not counted, or the first would be gone already.
    for (int step = 0; step < 312; ++step)
        queue.update(*game, 0.032f);
    ASSERT_EQ(queue.entries().size(), 2u) << "9.98 seconds: the first is still shown";
    queue.update(*game, 0.032f);
    ASSERT_EQ(queue.entries().size(), 1u);
    EXPECT_EQ(queue.entries().front().control.get(), second);
    EXPECT_EQ(second->parent(), &host);
    // Clears while the second panel is still attached to the host, which must survive it.
    queue.clear();
    EXPECT_TRUE(host.impl() != nullptr);
}

} // namespace
} // namespace tavok::sunvale::farmscreens_test
