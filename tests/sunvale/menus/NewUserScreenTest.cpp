/*
 * Checks the dialog that asks for a new player's name: which names it takes, how it closes, and
 * how properties place and colour its edit box. A test sets the text, steps so that the OK button
 * follows it, then presses Enter. An accepted name creates a profile, makes it the session's user
 * and pops the dialog, while a refused one leaves the dialog open. The caller of open() owns the
 * dialog and keeps it alive while it is being used.
 */
#include "sunvale/menus/NewUserScreen.h"

#include "MenuFixture.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/widgets/EditBox.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "zest/util/StringUtil.h"
#include "zest/widget/WidgetManager.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::menu_test
{
namespace
{

using platform::msg::VK_ESCAPE;
using platform::msg::VK_RETURN;

class NewUser : public MenuFixture
{
protected:
    NewUser() : below(app.screen_system(), "root/main_menu")
    {
        // Ann exists from the start, so there is a taken name to refuse, and the count of profiles
        // starts at one.
        make_profiles({"Ann"});
        screens().push_screen(&below);
        step();
    }

    // The flag is handed to the dialog and decides whether it has a show effect; settle() then
    // brings it fully on screen either way.
    std::unique_ptr<NewUserScreen> open(bool no_effect = false)
    {
        auto dialog = std::make_unique<NewUserScreen>(app.screen_system(), *session, no_effect);
        screens().push_modal_screen(dialog.get());
        settle();
        return dialog;
    }

    lumo::BasicScreen below;
};

TEST_F(NewUser, OnlyANameThatIsNotBlankAndNotTakenIsAccepted)
{
    // Names are compared exactly and kept as typed: "ann" and " Ann" are both different from
    // "Ann", and "B b " keeps its last space. Only a name that is empty or all spaces counts as
    // blank.
    const struct
    {
        std::wstring name;
        bool accepted;
    } cases[] = {
        {L"", false}, {L"   ", false}, {L"Ann", false}, {L"ann", true}, {L" Ann", true}, {L"B b ", true},
    };
    for (const auto& c : cases)
    {
        const std::string name = Zest::WStringToString(c.name);
        SCOPED_TRACE("\"" + name + "\"");
        auto dialog = open();
        dialog->name_box().set_text(c.name);
        // The button's state is brought up to date by a step, not by set_text() itself.
        step();
        EXPECT_EQ(dialog->ok_button().is_enabled(), c.accepted);
        // Enter is pressed for refused names too, to show that it cannot get round a disabled OK
        // button.
        key(VK_RETURN);
        step();
        EXPECT_EQ(screens().top_screen() == &below, c.accepted) << "closes only on a good name";
        ASSERT_EQ(session->has_user(), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(session->user()->name(), name);
            EXPECT_EQ(session->users().user_names().count(name), 1u);
            // Takes the accepted user out of the session, so that the next case has to set its
            // own.
            session->start(nullptr);
        }
        else
        {
            // A refused name left the dialog open, so it has to be closed before the next round
            // opens another.
            key(VK_ESCAPE);
            step();
        }
        EXPECT_EQ(screens().top_screen(), &below);
    }
    EXPECT_EQ(session->users().user_names().size(), 4u) << "Ann and the three accepted names";
}

TEST_F(NewUser, ANameTakenSinceTheLastStepIsStillRefused)
{
    auto dialog = open();
    dialog->name_box().set_text(L"Bob");
    step();
    ASSERT_TRUE(dialog->ok_button().is_enabled());
    // No step comes between this text and Enter, so the last state computed for the button was for
    // "Bob". The name must therefore be checked again at the moment of accepting.
    dialog->name_box().set_text(L"Ann");
    key(VK_RETURN);
    step();
    EXPECT_FALSE(session->has_user());
    EXPECT_EQ(session->users().user_names().size(), 1u);
    EXPECT_EQ(screens().top_screen(), dialog.get());
}

TEST_F(NewUser, EscapeAndCancelCloseWithoutAProfile)
{
    for (bool by_key : {true, false})
    {
        auto dialog = open();
        // A name that would be accepted, so that only the cancelling explains why no profile
        // appears.
        dialog->name_box().set_text(L"Bob");
        step();
        if (by_key)
            key(VK_ESCAPE);
        else
            dialog->on_cancel();
        step();
        EXPECT_EQ(screens().top_screen(), &below);
        EXPECT_FALSE(session->has_user());
        EXPECT_EQ(session->users().user_names().count("Bob"), 0u);
    }
}

TEST_F(NewUser, TheNameBoxHasTheFocusAndTakesNoMoreThan180Pixels)
{
    auto dialog = open();
    Zest::WidgetManager& widgets = app.screen_system().widget_root();
    // The characters go to the widget root and not to the box, so they arrive only if the box has
    // the focus. Of 25 typed, 250 pixels wide, 18 fit into 180.
    for (int i = 0; i < 25; ++i)
        widgets.KeyChar(L'x');
    // The fixture's font draws every character 10 pixels wide.
    EXPECT_EQ(dialog->name_box().text(), std::wstring(18, L'x'));
}

TEST_F(NewUser, ThePropertiesPlaceAndColourTheNameBoxAndFollowEdits)
{
    // Only x and height are given here; the 80 and 360 expected below for y and width come from
    // the skin.
    put("root/new_user", "edit_x", "30");
    put("root/new_user", "height", "24");
    put("root/new_user", "text_color", "10, 20, 30");
    auto dialog = open(true);
    const lumo::EditBox& box = dialog->name_box();
    EXPECT_EQ(Zest::Rect(box.mX, box.mY, box.mWidth, box.mHeight), Zest::Rect(30, 80, 360, 24))
        << "the skin's place where no property says otherwise";
    // The text_color property lands at index 2; the colours at 3 and 4 are the ones used when no
    // property sets them.
    EXPECT_EQ(box.mColors.at(2), Zest::Color(10, 20, 30));
    EXPECT_EQ(box.mColors.at(3), Zest::Color(0, 0, 0));
    EXPECT_EQ(box.mColors.at(4), Zest::Color(255, 255, 255));
    // Put while the dialog is open: the box has its new width at once, with no step or reopening.
    put("root/new_user", "width", "200");
    EXPECT_EQ(box.mWidth, 200);
    put("root/new_user", "dimensions", "300; 150");
    EXPECT_EQ(dialog->control().dimensions(), math::Dimensions2<int>(300, 150));
    EXPECT_EQ(dialog->show_effect(), nullptr) << "the first start shows it at once";
    EXPECT_NE(dynamic_cast<FaderPushScreenEffect*>(open(false)->show_effect()), nullptr);
}

} // namespace
} // namespace tavok::sunvale::menu_test
