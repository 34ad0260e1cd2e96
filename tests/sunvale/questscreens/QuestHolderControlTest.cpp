/*
 * Checks how a quest holder's picture fades, when its fade marks the screen for drawing, and how
 * the menu for choosing among several steps lays out its buttons and closes. The fixture writes a
 * picture and its skin entries, then hangs the holder on a plain screen. Fades are driven by
 * calling update() with chosen seconds, so they do not depend on the app's clock.
 */
#include "sunvale/questscreens/QuestHolderControl.h"

#include "QuestScreensFixture.h"
#include "lumo/buttons/StringPushButton.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/screens/ScreenControl.h"
#include "sunvale/cursor/CursorManager.h"
#include "sunvale/questscreens/SelectQuestDialogScreen.h"
#include "zest/graphics/DrawMode.h"

namespace tavok::sunvale::questscreens_test
{
namespace
{

// The holder "mayor" of "town" on a plain screen: a 40 x 40 picture at (100, 100) whose left
// half is opaque, whose right half is half transparent.
class QuestHolderControlTest : public QuestScreensFixture
{
protected:
    QuestHolderControlTest()
    {
        // Pixels are stored row by row with alpha in the top byte: x 20 in row 1 is index 60, the
        // first half transparent pixel of that row.
        ImageLib::Image picture(40, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                picture.GetBits()[y * 40 + x] = x < 20 ? 0xFFC03030u : 0x80C03030u;
        EXPECT_TRUE(ImageLib::SavePNG((work / "data/game/towns/quests/mayor_small.png").string(), picture));
        lumo::test::SkinWorld::put(*common, "root/locations/town/quest_holders/mayor", "image",
                                   "mayor_small");
        lumo::test::SkinWorld::put(*common, "root/locations/town/quest_holders/mayor", "position",
                                   "100; 100");
        screens().push_screen(&screen);
        step();
        // Built after the picture is saved and its entries are put, since the holder is given just
        // the names to find them by.
        holder =
            std::make_unique<QuestHolderControl>(&app.cursor_manager(), "town", "mayor",
                                                 [this](const std::string& name) { clicks.push_back(name); });
        // The screen receives a bare pointer and the test keeps ownership.
        screen.control().add_child(holder.get());
    }

    lumo::BasicScreen screen{app.screen_system(), ""};
    std::unique_ptr<QuestHolderControl> holder;
    std::vector<std::string> clicks;
};

TEST_F(QuestHolderControlTest, FadesStayWithinZeroAndOne)
{
    struct Case
    {
        bool in;
        float seconds_out; // a fade-out first, to set the start
        float seconds;
        float alpha;
    };
    // Alpha moves by 1 a second. The first case falls to 0.3, then would reach -0.7 and is held at
    // 0; the second falls to 0.8, then would reach 1.8 and is held at 1; the third goes from 1 to
    // 0.75, inside the range.
    const Case cases[] = {{false, 0.7f, 1.0f, 0.0f}, {true, 0.2f, 1.0f, 1.0f}, {false, 0.0f, 0.25f, 0.75f}};
    for (const Case& c : cases)
    {
        QuestHolderControl fading(&app.cursor_manager(), "town", "mayor", nullptr);
        fading.fade_out();
        fading.update(c.seconds_out);
        if (c.in)
            fading.fade_in();
        fading.update(c.seconds);
        EXPECT_FLOAT_EQ(fading.alpha(), c.alpha);
    }
    LargeQuestHolderControl large(&app.cursor_manager(), "mayor", nullptr);
    large.set_alpha(0.99f);
    EXPECT_FALSE(large.is_fully_shown());
    // A value above the range counts as fully shown, while 0.99 just before does not.
    large.set_alpha(7);
    EXPECT_TRUE(large.is_fully_shown());
}

// A still town is drawn only where something marks it: a holder's fade marks the town at every
// step until it ends, so that it ends without the mouse moving.
TEST_F(QuestHolderControlTest, AFadeMarksTheScreenForDrawingUntilItEnds)
{
    // This is the screen's widget, not the holder's: the holder's fade has to reach its parent.
    Zest::Widget& widget = *screen.control().impl();
    const auto marked_by_a_step = [&]
    {
        // As a drawn frame leaves them.
        widget.mDirty = false;
        holder->impl()->mDirty = false;
        holder->update(0.1f);
        return widget.mDirty;
    };
    EXPECT_FALSE(marked_by_a_step()) << "fully shown: nothing moves";
    holder->fade_out();
    int steps = 0;
    while (holder->alpha() > 0.0f)
    {
        // At 0.1 seconds an update the fade takes about ten, so 100 is reached only if it is
        // stuck.
        ASSERT_LT(++steps, 100) << "the fade never ends";
        EXPECT_TRUE(marked_by_a_step()) << "step " << steps;
    }
    EXPECT_FALSE(marked_by_a_step()) << "the fade has ended";
}

TEST_F(QuestHolderControlTest, TheStepChoiceStacksItsButtonsOnTheCentreAndReturnsNothingOnBack)
{
    QuestStandIn first;
    QuestStandIn second;
    // Headers of different length give buttons of different width, so centring is tested for each
    // width.
    first.sub_quest->set_header(L"A short one");
    second.sub_quest->set_header(L"A much longer step header");
    SelectQuestDialogScreen choice(app, {first.sub_quest.get(), second.sub_quest.get()});
    screens().push_modal_screen(&choice);
    step();
    const auto& buttons = choice.buttons();
    ASSERT_EQ(buttons.size(), 3u);
    int total = 0;
    for (const auto& button : buttons)
        total += button->dimensions().height();
    // The column is centred on (160, 110). Three buttons 30 high total 90, so their tops would be
    // at 65, 95 and 125.
    int y = 110 - total / 2;
    for (const auto& button : buttons)
    {
        EXPECT_EQ(button->position(), math::Point2<int>(160 - button->dimensions().width() / 2, y));
        y += button->dimensions().height();
    }
    choice.choose(second.sub_quest.get());
    // This call comes before the step that carries out the pop. If it counted, the choice would
    // turn to null and a second pop could take the plain screen too.
    choice.choose(nullptr);
    step();
    EXPECT_EQ(choice.selected(), second.sub_quest.get()) << "the first choice closes the menu";
    EXPECT_EQ(screens().top_screen(), &screen) << "one pop only";
}

} // namespace
} // namespace tavok::sunvale::questscreens_test
