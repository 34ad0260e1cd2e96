#include "sunvale/questscreens/QuestDialogScreen.h"

#include "QuestScreensFixture.h"
#include "lumo/buttons/BasicButton.h"
#include "lumo/buttons/ImagePushButton.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"

namespace tavok::sunvale::questscreens_test
{
namespace
{

// Phrases and answers are counted from 1 in these paths, while on_answer() counts answers from 0:
// index 0 is answer_1.
const std::string base = "root/quests/town/quests/q/sub_quests/s/dialog";

class QuestDialogScreenTest : public QuestScreensFixture
{
protected:
    // The screen pushed over a plain screen and entered.
    QuestDialogScreen& open()
    {
        // The plain screen gives the dialog's pop somewhere to land, so a test can tell one pop
        // from none or two.
        bottom = std::make_unique<lumo::BasicScreen>(app.screen_system(), "");
        screens().push_screen(bottom.get());
        screen = std::make_unique<QuestDialogScreen>(app, stand_in.sub_quest.get(), &events, "town");
        screens().push_modal_screen(screen.get());
        // Tests rely on the first entry standing at full opacity once open() returns.
        step();
        return *screen;
    }
    std::wstring shown_text() const { return screen->page().shown_text(); }
    bool open_on_top() { return screens().top_screen() == screen.get(); }

    // The screen is built on bare pointers to the step and the events. Members are destroyed in
    // reverse order, so these two, declared first, outlive it.
    QuestStandIn stand_in;
    RecordingEvents events;
    std::unique_ptr<lumo::BasicScreen> bottom;
    std::unique_ptr<QuestDialogScreen> screen;
};

TEST_F(QuestDialogScreenTest, ArrowsAndTheOkButtonFollowTheEntryShown)
{
    // Two phrases are the fewest that give a first entry with only the next arrow enabled and a
    // last entry with only the previous one.
    stand_in.phrase("mayor");
    stand_in.phrase("mayor");
    QuestDialogScreen& dialog = open();
    QuestDialogScreen::DialogPage& page = dialog.page();
    EXPECT_EQ(dialog.text_path(), base + "/phrase_1/@text");
    EXPECT_EQ(shown_text(), L"First") << "the first entry shows at once";
    EXPECT_FALSE(page.prev_button().is_enabled());
    EXPECT_TRUE(page.next_button().is_enabled());
    // The ok button exists from the start and is merely hidden, so the count stays 1 and
    // visibility is what changes.
    ASSERT_EQ(page.buttons().size(), 1u);
    EXPECT_FALSE(page.buttons()[0]->is_visible()) << "no ok button before the last phrase";

    page.on_next();
    // The path, the arrows and the ok button follow the new entry at once, without a step,
    // although the text drawn still has to fade.
    EXPECT_EQ(dialog.text_path(), base + "/phrase_2/@text");
    EXPECT_TRUE(page.prev_button().is_enabled());
    EXPECT_FALSE(page.next_button().is_enabled());
    ASSERT_EQ(page.buttons().size(), 1u);
    EXPECT_TRUE(page.buttons()[0]->is_visible());

    // Two clicks before the pop is carried out pay the step's actions once.
    dialog.finish();
    dialog.finish();
    step();
    EXPECT_EQ(events.actions, std::vector<std::string>{"finish_word"});
    EXPECT_EQ(screens().top_screen(), bottom.get());
}

TEST_F(QuestDialogScreenTest, ASinglePhraseHasNoArrowsAndItsOkFinishes)
{
    stand_in.phrase("mayor");
    QuestDialogScreen::DialogPage& page = open().page();
    // A lone phrase is first and last at once: the arrows are hidden rather than disabled, and ok
    // shows straight away.
    EXPECT_FALSE(page.next_button().is_visible());
    EXPECT_FALSE(page.prev_button().is_visible());
    ASSERT_EQ(page.buttons().size(), 1u);
    EXPECT_TRUE(page.buttons()[0]->is_visible());
    // Selecting the button stands for a click. The test never calls finish() itself, so the action
    // recorded after the step shows that the button leads there.
    static_cast<lumo::BasicButton&>(*page.buttons()[0]).set_selected(true);
    step();
    EXPECT_EQ(events.actions, std::vector<std::string>{"finish_word"});
    EXPECT_FALSE(open_on_top());
}

TEST_F(QuestDialogScreenTest, AQuestionOffersItsShownAnswersInAColumnOnTheDownLine)
{
    // The line gives the x on which the buttons are centred and the y where the column's bottom
    // edge stands.
    put("root/quest_dialog", "buttons_down_line", "400; 500");
    stand_in.phrase("mayor");
    stand_in.phrase("mayor");
    lumo::quests::QuestDialogQuestion& question = stand_in.question("player");
    QuestStandIn::answer(question, L"Yes");
    // Two of the four answers get no button: this one for the %action in its text, the next
    // because its condition "closed" is answered with false.
    QuestStandIn::answer(question, L"Act %action unseen");
    QuestStandIn::answer(question, L"Not now").active_if().push_back(lumo::quests::QuestCommand("closed"));
    QuestStandIn::answer(question, L"Later, please");
    events.answers["closed"] = false;

    QuestDialogScreen& dialog = open();
    dialog.page().on_next();
    dialog.page().on_next();
    EXPECT_EQ(dialog.text_path(), base + "/question/@text");
    const auto& buttons = dialog.page().buttons();
    ASSERT_EQ(buttons.size(), 2u) << "no ok button; no button for the unseen or closed answers";
    int bottom_edge = 0;
    // -1 means no button has been measured yet. The column grows upwards from the line: two
    // buttons 30 high would have their tops at 440 and 470 and end at 500.
    int y = -1;
    for (const auto& button : buttons)
    {
        const math::Point2<int> at = button->position();
        const math::Dimensions2<int> size = button->dimensions();
        EXPECT_EQ(at.x(), 400 - size.width() / 2) << "centred on the line's x";
        if (y >= 0)
        {
            EXPECT_EQ(at.y(), y) << "stacked without gaps";
        }
        y = at.y() + size.height();
        bottom_edge = y;
    }
    EXPECT_EQ(bottom_edge, 500);
}

TEST_F(QuestDialogScreenTest, AnAnswerOpensItsNestedDialogAndComesBackOrFinishes)
{
    lumo::quests::QuestDialogQuestion& question = stand_in.question("player");
    lumo::quests::QuestDialogAnswer& deeper = QuestStandIn::answer(question, L"Tell me more", "first_word");
    auto nested = std::make_shared<lumo::quests::QuestDialog>();
    // The nested dialog shares ownership of this question; the test keeps its own pointer to reach
    // the inner answer later.
    auto inner = std::make_shared<lumo::quests::QuestDialogQuestion>(
        stand_in.sub_quest.get(), lumo::quests::QuestDialogPhrase{"mayor", L""});
    // This answer has no dialog of its own, so choosing it leads back to the page above. The same
    // kind of answer on the top page finishes the step.
    QuestStandIn::answer(*inner, L"Back up", "inner_word");
    nested->add_phrase({"mayor", L""});
    nested->add_question(inner);
    deeper.set_dialog(nested);
    QuestStandIn::answer(question, L"Done", "last_word");

    QuestDialogScreen& dialog = open();
    QuestDialogScreen::DialogPage& top = dialog.page();
    top.on_answer(question.answer(0), 0);
    ASSERT_NE(top.child(), nullptr);
    EXPECT_TRUE(dialog.answer_opened());
    EXPECT_EQ(dialog.opened_answer(), 0);
    // The path follows the deepest open page, so it runs through the chosen answer into the nested
    // dialog.
    EXPECT_EQ(dialog.text_path(), base + "/question/answer_1/phrase_1/@text");
    top.child()->on_next();
    EXPECT_EQ(dialog.text_path(), base + "/question/answer_1/question/@text");

    top.child()->on_answer(inner->answer(0), 0);
    EXPECT_EQ(dialog.text_path(), base + "/question/@text") << "back on the top page's question";
    EXPECT_TRUE(open_on_top());
    top.on_answer(question.answer(1), 1);
    step();
    // Each answer's action is noted in the order chosen, and the step's own action comes last,
    // once the top page is done.
    EXPECT_EQ(events.actions,
              (std::vector<std::string>{"first_word", "inner_word", "last_word", "finish_word"}));
    EXPECT_FALSE(open_on_top());
}

TEST_F(QuestDialogScreenTest, EntryChangesFadeOutThenInWithinAQuarterSecondEach)
{
    stand_in.phrase("mayor");
    stand_in.phrase("player");
    QuestDialogScreen& dialog = open();
    QuestDialogScreen::DialogPage& page = dialog.page();
    EXPECT_FLOAT_EQ(page.alpha(), 1.0f);
    page.on_next();
    EXPECT_TRUE(page.is_fading());
    EXPECT_EQ(shown_text(), L"First") << "the old text stays while it fades out";
    const float seconds = static_cast<float>(app.calculation_period()) / 1000.0f;
    // Adding 0.999 before the cut rounds up to whole steps. With a period of 20 ms, 12.5 becomes
    // 13 steps, so the loop below runs 12 steps, or 240 ms, and must still find the fade-out
    // going.
    const int quarter = static_cast<int>(0.25f / seconds + 0.999f);
    for (int i = 0; i < quarter - 1; ++i)
        step();
    EXPECT_TRUE(page.is_fading()) << "still fading out just before a quarter second";
    // One step more for the rounding of the float sum.
    step();
    step();
    // is_fading() is false again once the text has been swapped, so the fade-in that follows has
    // to be judged by alpha.
    EXPECT_FALSE(page.is_fading());
    EXPECT_EQ(shown_text(), L"Second");
    for (int i = 0; i < quarter + 1; ++i)
        step();
    EXPECT_FLOAT_EQ(page.alpha(), 1.0f);
}

// A still screen is drawn only where something marks it: the page's fade marks the screen at
// every step until the new text stands at full opacity, so it ends without the mouse moving.
TEST_F(QuestDialogScreenTest, AFadeMarksTheScreenForDrawingAtEveryStepUntilItEnds)
{
    stand_in.phrase("mayor");
    stand_in.phrase("player");
    QuestDialogScreen& dialog = open();
    // Anything still moving after the opening would mark the widget and spoil the first check.
    settle();
    Zest::Widget& widget = *dialog.control().impl();
    // The flag is cleared before the step, so a mark left from earlier cannot pass for one made by
    // this step.
    const auto marked_by_a_step = [&]
    {
        widget.mDirty = false;
        step();
        return widget.mDirty;
    };
    EXPECT_FALSE(marked_by_a_step()) << "nothing moves";
    dialog.page().on_next();
    int steps = 0;
    // Both conditions are needed: alpha may still be 1 just after on_next(), and is_fading() no
    // longer holds during the fade-in.
    while (dialog.page().alpha() < 1.0f || dialog.page().is_fading())
    {
        ASSERT_LT(++steps, 100) << "the fade never ends";
        EXPECT_TRUE(marked_by_a_step()) << "step " << steps;
    }
    EXPECT_EQ(shown_text(), L"Second");
    EXPECT_FALSE(marked_by_a_step()) << "the fade has ended";
}

TEST_F(QuestDialogScreenTest, AStepWithoutDialogStillCloses)
{
    // The dialog is taken away before open(), so the page is built with no entries and its ok
    // button must show regardless.
    stand_in.sub_quest->set_dialog(nullptr);
    QuestDialogScreen::DialogPage& page = open().page();
    ASSERT_EQ(page.buttons().size(), 1u);
    EXPECT_TRUE(page.buttons()[0]->is_visible());
    screen->finish();
    step();
    EXPECT_FALSE(open_on_top());
}

} // namespace
} // namespace tavok::sunvale::questscreens_test
