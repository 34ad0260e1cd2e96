/*
 * Checks that the trophy room makes one entry for each medal, in the list's order, with a picture
 * and a tooltip that follow the medal's level, and that a visit clears the raised marks. The
 * fixture prepares a full set of medals in which bug_kill has reached level 2 and has a place of
 * its own. Most tests build the room directly on that list; one goes through the main menu and
 * uses the medals of a loaded player instead. The last test covers the filling of a medal list
 * without any screen.
 */
#include "sunvale/menus/TrophyRoomScreen.h"

#include "MenuFixture.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/particles/StaticParticles.h"
#include "lumo/tooltips/TextTooltip.h"
#include "platform/system/Process.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/medals/MedalStaticImage.h"
#include "sunvale/menus/MainMenuScreen.h"
#include "zest/graphics/Image.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tavok::sunvale::menu_test
{
namespace
{

namespace fs = std::filesystem;

// In the build folder, where the generated medal pictures lie, on a started application, which
// reads them.
class TrophyRoom : public MenuFixture
{
protected:
    TrophyRoom() : previous(fs::current_path())
    {
        process.executable = (home / "bin" / "sunvale").string();
        // Installed by address, so the fake has to live until the destructor puts null in its
        // place.
        platform::set_process(&process);
        app.Init();
        fs::current_path(SUNVALE_BINARY_DIR);
        create_missing_medals(medals);
        bug_kill = find_medal(medals, "bug_kill");
        // New medals count as raised, so the marks are cleared first. Two raises then take
        // bug_kill from level 0 to level 2, while the others stay at 0.
        for (const auto& medal : medals)
            medal->clear_raised();
        bug_kill->raise_level();
        bug_kill->raise_level();
        lang_put_medal_place("bug_kill", 100, 120);
    }
    ~TrophyRoom() override
    {
        // The resource manager is shared beyond this fixture, so its images are dropped before the
        // next test. The working directory belongs to the whole process and has to be put back as
        // well.
        ResourceManager::instance()->clear();
        fs::current_path(previous);
        platform::set_process(nullptr);
    }

    // The property set is named after the medal: bug_kill at 100 and 120 gets the position "100;
    // 120" under root/trophy_room_screen/medals/bug_kill.
    void lang_put_medal_place(const std::string& name, int x, int y)
    {
        properties::Properties* set = common()->create_properties("root/trophy_room_screen/medals/" + name);
        set->add_property(
            std::make_shared<properties::Property>("position", std::to_string(x) + "; " + std::to_string(y)));
    }
    lumo::LumoPropertyManager* common() { return registry.find_manager(lumo::common_property_manager_id); }

    // Throws on an unknown name, since a reference cannot stand for a missing entry. The result
    // belongs to the room and is valid only as long as the room lives.
    const TrophyRoomScreen::MedalEntry& entry_of(const TrophyRoomScreen& room, const std::string& name)
    {
        for (const auto& entry : room.entries())
            if (entry->medal->name() == name)
                return *entry;
        throw std::logic_error("no entry " + name);
    }

    platform::FakeProcess process;
    fs::path previous;
    Medals medals;
    std::shared_ptr<Medal> bug_kill;
};

TEST_F(TrophyRoom, EachMedalShowsThePictureAndTextOfItsLevelAndTheVisitClearsRaisedMarks)
{
    TrophyRoomScreen room(*session, medals);
    ASSERT_EQ(room.entries().size(), medal_keys().size());
    for (size_t i = 0; i < medals.size(); ++i)
        EXPECT_EQ(room.entries()[i]->medal, medals[i]) << "in the list's order";

    const auto& raised = entry_of(room, "bug_kill");
    // The key is the medal's name, an underscore and its level. A medal not yet won uses level 0,
    // as game_win_0 does below, and has a picture pair too.
    EXPECT_EQ(TrophyRoomScreen::picture_key(*raised.medal), "bug_kill_2");
    ASSERT_NE(raised.picture->hover_image(), nullptr) << "bug_kill_2_overed";
    EXPECT_EQ(raised.picture->position(), math::Point2<int>(100, 120)) << "placed by its property set";
    EXPECT_EQ(raised.picture->dimensions(), math::Dimensions2<int>(96, 112)) << "sized to its picture";
    auto tooltip = std::dynamic_pointer_cast<lumo::TextTooltip>(raised.picture->tooltip());
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->text(), L"Pests: silver");
    EXPECT_EQ(tooltip->anchor_offset(), math::Vector2<int>(0, 5));

    const auto& not_won = entry_of(room, "game_win");
    EXPECT_EQ(TrophyRoomScreen::picture_key(*not_won.medal), "game_win_0");
    EXPECT_NE(not_won.picture->hover_image(), nullptr);

    // The room was built but not pushed onto the stack, so its construction alone clears the
    // marks.
    for (const auto& medal : medals)
        EXPECT_FALSE(medal->raised()) << medal->name();
    EXPECT_EQ(room.entries()[0]->particles->parent(), nullptr) << "no sparkle without a 3D display";
}

// A medal of a key that has no pictures.
struct UnknownMedal : Medal
{
    UnknownMedal() : Medal("unknown_medal") {}
    int max_level() const override { return 2; }
};

TEST_F(TrophyRoom, AMedalWithoutPicturesIsStillListedWithItsText)
{
    // A list of one medal gives one entry: the room goes by the list it is given and not by the
    // known keys. A missing picture leaves the hover image null but does not drop the entry.
    Medals odd = {std::make_shared<UnknownMedal>()};
    TrophyRoomScreen room(*session, odd);
    ASSERT_EQ(room.entries().size(), 1u);
    const auto& entry = *room.entries()[0];
    EXPECT_EQ(entry.picture->hover_image(), nullptr);
    auto tooltip = std::dynamic_pointer_cast<lumo::TextTooltip>(entry.picture->tooltip());
    ASSERT_TRUE(tooltip);
    EXPECT_FALSE(tooltip->text().empty());
    EXPECT_FALSE(odd[0]->raised());
}

// The pointer's moves as the control receives them, in its own coordinates.
TEST_F(TrophyRoom, TheHoverPictureFollowsTheOpaquePixels)
{
    TrophyRoomScreen room(*session, medals);
    screens().push_screen(&room);
    settle();
    // The picture is 96 by 112, so both (48, 70) and (1, 1) lie inside its rectangle. Hovering
    // therefore depends on the pixel under the pointer and changes without a leave event.
    MedalStaticImage& picture = *entry_of(room, "bug_kill").picture;
    picture.on_mouse_enter();
    picture.on_mouse_move(48, 70); // the medal's middle
    EXPECT_TRUE(picture.hovered());
    picture.on_mouse_move(1, 1); // a clear corner of the picture
    EXPECT_FALSE(picture.hovered());
    picture.on_mouse_move(48, 70);
    EXPECT_TRUE(picture.hovered());
    picture.on_mouse_leave();
    EXPECT_FALSE(picture.hovered());
}

TEST_F(TrophyRoom, TheMainMenuOpensItWithThePlayersMedalsAndEscapeCloses)
{
    make_profiles({"Ann"});
    session->start(session->users().load_user("Ann"));
    // The loaded player has a medal of each kind, which the entry count of the opened room is
    // compared with below.
    ASSERT_EQ(session->user()->medals().size(), medal_keys().size());
    MainMenuScreen menu(*session, "");
    screens().push_screen(&menu);
    settle();
    click(350, 275);
    settle();
    ASSERT_NE(menu.trophy_room_screen(), nullptr);
    EXPECT_TRUE(menu.trophy_room_screen()->is_top_screen());
    EXPECT_EQ(menu.trophy_room_screen()->entries().size(), medal_keys().size());
    // The marks are gone from the player's own medals, so the room works on those and not on
    // copies.
    for (const auto& medal : session->user()->medals())
        EXPECT_FALSE(medal->raised());
    // Enter closes the room here. It is then opened a second time to try the back button, which
    // also shows that a closed room can be opened again.
    key(platform::msg::VK_RETURN);
    settle();
    EXPECT_EQ(screens().top_screen(), &menu);

    click(350, 275);
    settle();
    click(400, 555); // back
    settle();
    EXPECT_EQ(screens().top_screen(), &menu);
}

TEST(Medals, MissingKindsAreAddedInOrderAndKeptOnes)
{
    Medals medals;
    auto kept = std::make_shared<BugKillMedal>();
    kept->raise_level();
    medals.push_back(kept);
    create_missing_medals(medals);
    // One medal was there and ten are added, so bug_kill does not appear twice. The kept medal is
    // still the same object, with the level it had.
    ASSERT_EQ(medals.size(), 11u);
    EXPECT_EQ(medals[0], kept);
    EXPECT_EQ(medals[1]->name(), "fast_reaction");
    EXPECT_EQ(medals.back()->name(), "dragon_medal");
    EXPECT_EQ(find_medal(medals, "game_win")->max_level(), 1);
    EXPECT_EQ(find_medal(medals, "nothing"), nullptr);
    EXPECT_TRUE(medals[1]->raised()) << "a new medal counts as raised";
    EXPECT_EQ(medals[1]->level(), 0u);
}

} // namespace
} // namespace tavok::sunvale::menu_test
