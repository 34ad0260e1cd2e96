/*
 * Drives the editor overlay with which on-screen property holders are picked, dragged, nudged and
 * undone, by feeding mouse and key input to an application's widget manager. The fixture installs
 * a property registry and the overlay as global instances, and holders built afterwards register
 * themselves with it. Once activated, the overlay's widget receives the input, moves holders
 * through their properties and keeps undo and redo records. The selection comes from the property
 * window when its library is present, and from the overlay's own list when it is not.
 */
#include "lumo/editor/FakePropertyWindow.h"
#include "lumo/editor/LumoVisualHoldersEventListener.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/editor/LumoVisualHoldersManager_Impl.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/properties/RectanglePropertyHolder.h"
#include "lumo/spots/BasicSpot.h"
#include "zest/app/AppTestSupport.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/RecordingImage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tavok::lumo
{
namespace
{

using math::Dimensions2;
using math::Point2;
using platform::msg::VK_CONTROL;
using platform::msg::VK_RIGHT;
using platform::msg::VK_SHIFT;

constexpr int left_click = 1;
constexpr int right_click = -1;
// Ctrl+Z arrives as a character, the control code of the 26th letter, and not as a key press. With
// Shift held the same code means redo.
constexpr wchar_t ctrl_z = 26;

// A holder whose pick can be switched off.
class Sign : public RectanglePropertyHolder
{
public:
    Sign(const std::string& path, Point2<int> at, Dimensions2<int> size)
        : RectanglePropertyHolder(path, at, size, true)
    {
    }
    bool is_shown() override { return shown; }
    bool shown = true;
};

// Writes down what the overlay tells it.
class Recorder : public LumoVisualHoldersEventListener
{
public:
    void on_key_down(RectanglePropertyHolderBase*, int key) override
    {
        said.push_back("key " + std::to_string(key));
    }
    void on_char(RectanglePropertyHolderBase*, wchar_t c) override
    {
        said.push_back("char " + std::to_string(static_cast<int>(c)));
    }
    void on_selected(RectanglePropertyHolderBase*) override { said.push_back("selected"); }
    void on_deselected(RectanglePropertyHolderBase*) override { said.push_back("deselected"); }
    std::vector<std::string> said;
};

// The overlay on an application's widget manager, fed with synthetic mouse and key input.
class OverlayTest : public app_test::AppFixture
{
protected:
    // The two references bind to managers created in registry, so registry has to be declared
    // before them. The globals are set in the body, before a test can build a holder, because a
    // holder made without an overlay instance is not registered.
    OverlayTest()
        : app(app_test::FreshFolder("overlay")),
          common(registry.create_manager(common_property_manager_id, "")),
          lang(registry.create_manager(lang_property_manager_id, ""))
    {
        set_property_manager_registry(&registry);
        LumoVisualHoldersManager::set_instance(&overlay);
    }
    // The overlay leaves the widget manager while app still exists, and the bridge is released
    // before the registry it works on is withdrawn.
    ~OverlayTest() override
    {
        overlay.deactivate();
        LumoVisualHoldersManager::set_instance(nullptr);
        PropertyWindow::release();
        set_property_manager_registry(nullptr);
    }

    Zest::WidgetManager& widgets() { return *app.widgetManager; }
    // Goes through the midpoint so that a drag consists of more than one move; the recorded delta
    // must still be the total. From (25,25) to (55,15) the moves are to (40,20) and then (55,15).
    void drag(Point2<int> from, Point2<int> to)
    {
        widgets().MouseDown(from.x(), from.y(), left_click);
        widgets().MouseMove((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        widgets().MouseMove(to.x(), to.y());
        widgets().MouseUp(to.x(), to.y(), left_click);
    }
    // Sends only the key itself: a test that wants a nudge holds VK_SHIFT around the call. The
    // repeats are key-downs with no release between them, as a held key gives, followed by one
    // release.
    void shift_press(int key, int repeats = 1)
    {
        for (int i = 0; i < repeats; ++i)
            widgets().KeyDown(key);
        widgets().KeyUp(key);
    }
    std::string text(const std::string& set, const std::string& key)
    {
        const properties::Property* found = common.find_properties(set)->find(key);
        return found ? found->value() : "<none>";
    }
    LumoVisualHoldersManager::Impl& impl() { return overlay.overlay(); }
    // Oldest record first, so the last element is the one the next undo takes back.
    std::vector<Point2<int>> deltas() const
    {
        std::vector<Point2<int>> all;
        for (const auto& record : overlay.undo_list())
            all.push_back(record->delta);
        return all;
    }

    app_test::TestApp app;
    PropertyManagerRegistry registry;
    LumoPropertyManager& common;
    LumoPropertyManager& lang;
    LumoVisualHoldersManager overlay;
};

TEST_F(OverlayTest, ActivationLaysTheOverlayOverTheWindowWithTheArrowAndTakesItAway)
{
    app.EnableCustomCursors(true);
    app.SetCursor(5);
    // The second call must change nothing: the widget may be listed once only, and the saved
    // cursor must stay 5 and not become the arrow that the first call set.
    overlay.activate();
    overlay.activate();
    EXPECT_TRUE(visual_holders_active());
    EXPECT_EQ(widgets().mFocusWidget, &impl());
    EXPECT_EQ(std::count(widgets().mWidgets.begin(), widgets().mWidgets.end(), &impl()), 1);
    EXPECT_EQ(impl().GetRect(), Zest::Rect(0, 0, app.width, app.height));
    EXPECT_EQ(app.GetCursor(), 0);
    EXPECT_FALSE(app.customCursors);

    overlay.deactivate();
    EXPECT_FALSE(visual_holders_active());
    EXPECT_TRUE(widgets().mWidgets.empty());
    EXPECT_EQ(app.GetCursor(), 5);
    EXPECT_TRUE(app.customCursors);
}

TEST_F(OverlayTest, TheFirstRegisteredIsPickedAndTheWheelCyclesThroughTheOverlap)
{
    // On both axes first covers 10 to 49 and second 30 to 69, so (35,35) lies in both and (60,60)
    // in second alone. At x = 50 first has ended, since 10 + 40 is excluded. hidden would cover
    // all of the points used here.
    Sign first("root/first", {10, 10}, {40, 40});
    Sign second("root/second", {30, 30}, {40, 40});
    Sign hidden("root/hidden", {0, 0}, {100, 100});
    hidden.shown = false;
    overlay.activate();

    widgets().MouseMove(35, 35);
    EXPECT_EQ(impl().hovered, &first);
    widgets().MouseWheel(-1);
    EXPECT_EQ(impl().hovered, &second) << "a step down sends the pick to the back";
    widgets().MouseWheel(1);
    EXPECT_EQ(impl().hovered, &first) << "a step up brings back the last one under the cursor";

    widgets().MouseMove(60, 60);
    EXPECT_EQ(impl().hovered, &second);
    widgets().MouseMove(50, 35);
    EXPECT_EQ(impl().hovered, &second) << "right and bottom edges lie outside";
    widgets().MouseMove(5, 5);
    EXPECT_EQ(impl().hovered, nullptr) << "a holder not shown is never picked";
}

TEST_F(OverlayTest, ADragMovesTheObjectThroughItsPropertyAndUndoAndRedoReplayIt)
{
    BasicSpot spot;
    spot.set_position({20, 20});
    spot.set_dimensions({30, 30});
    PropertySpotHolder holder(spot, nullptr, "root/panel/icon", false, true);
    EXPECT_EQ(spot.position(), Point2<int>(0, 0)) << "a set without a position places the spot at the origin";
    holder.set_position({20, 20});
    overlay.activate();

    // The spot is grabbed 5 pixels inside its corner and moves by the cursor's travel, not to the
    // cursor: (20,20) plus (30,-10) is (50,10).
    drag({25, 25}, {55, 15});
    EXPECT_EQ(spot.position(), Point2<int>(50, 10));
    EXPECT_EQ(text("root/panel/icon", "position"), "50; 10");
    EXPECT_EQ(deltas(), (std::vector<Point2<int>>{{30, -10}}));
    EXPECT_TRUE(common.is_modified());

    widgets().KeyChar(ctrl_z);
    EXPECT_EQ(spot.position(), Point2<int>(20, 20));
    EXPECT_TRUE(overlay.undo_list().empty());
    // Shift is tracked from its own key-down, so it has to be sent before the character for the
    // same code to mean redo.
    widgets().KeyDown(VK_SHIFT);
    widgets().KeyChar(ctrl_z);
    widgets().KeyUp(VK_SHIFT);
    EXPECT_EQ(spot.position(), Point2<int>(50, 10));
    EXPECT_EQ(overlay.undo_list().size(), 1u);
    EXPECT_TRUE(overlay.redo_list().empty());

    // An edit of the property, as the property window makes it, moves the spot too.
    common.find_properties("root/panel/icon")->find("position")->set_value("7; 8");
    EXPECT_EQ(spot.position(), Point2<int>(7, 8));
}

TEST_F(OverlayTest, APressWithoutMovementAndAMissRecordNothing)
{
    Sign sign("root/sign", {10, 10}, {20, 20});
    overlay.activate();
    // This press does hit sign, but the travel is zero; the second drag starts on no holder.
    // Neither may leave a record or a pending move behind.
    drag({15, 15}, {15, 15});
    drag({100, 100}, {130, 130});
    EXPECT_TRUE(overlay.undo_list().empty());
    EXPECT_EQ(sign.position(), Point2<int>(10, 10));
    EXPECT_EQ(impl().pending_move, nullptr);
}

TEST_F(OverlayTest, WithoutThePropertyWindowARightClickSelectsTheHolderUnderIt)
{
    test::PropertyWindowLibrary none(nullptr);
    Sign sign("root/sign", {10, 10}, {20, 20});
    Sign other("root/other", {50, 50}, {20, 20});
    auto goes = std::make_unique<Sign>("root/goes", Point2<int>(90, 90), Dimensions2<int>(20, 20));
    auto recorder = std::make_shared<Recorder>();
    overlay.add_event_listener(&sign, recorder);
    overlay.activate();

    // Shift goes down before anything is selected, so the recorder does not hear it; its one key
    // is the later Right, code 39.
    widgets().KeyDown(VK_SHIFT);
    shift_press(VK_RIGHT);
    EXPECT_EQ(sign.position(), Point2<int>(10, 10)) << "nothing is selected before a right click";
    widgets().MouseDown(15, 15, right_click);
    widgets().MouseUp(15, 15, right_click);
    shift_press(VK_RIGHT);
    widgets().KeyUp(VK_SHIFT);
    EXPECT_EQ(sign.position(), Point2<int>(11, 10)) << "the clicked holder is nudged";
    EXPECT_EQ(other.position(), Point2<int>(50, 50));
    EXPECT_EQ(none.modules.asked, (std::vector<std::string>{"property_wnd"})) << "looked for once";
    EXPECT_EQ(none.modules.loaded, 0);

    widgets().MouseDown(55, 55, right_click);
    widgets().KeyChar(L'x');
    EXPECT_EQ(recorder->said, (std::vector<std::string>{"selected", "key 39", "deselected"}))
        << "a click on another holder selects that one instead";
    widgets().MouseDown(200, 200, right_click);
    widgets().KeyDown(VK_SHIFT);
    shift_press(VK_RIGHT);
    widgets().KeyUp(VK_SHIFT);
    EXPECT_EQ(other.position(), Point2<int>(50, 50)) << "a click on nothing selects nothing";

    // A selected holder that goes is no longer selected.
    widgets().MouseDown(95, 95, right_click);
    // This holder is selected but was not dragged. Its destruction has to take its pointer out of
    // own_selection, or the next nudge would reach freed memory.
    goes.reset();
    widgets().KeyDown(VK_SHIFT);
    shift_press(VK_RIGHT);
    widgets().KeyUp(VK_SHIFT);
    EXPECT_TRUE(impl().own_selection.empty());

    drag({15, 15}, {25, 15});
    widgets().KeyChar(ctrl_z);
    EXPECT_EQ(sign.position(), Point2<int>(11, 10)) << "drags and their undo still work";
}

TEST_F(OverlayTest, NudgesMoveTheSelectedHoldersOneRecordPerKeyRelease)
{
    test::FakePropertyWindow window;
    test::PropertyWindowLibrary library(&window);
    Sign a("root/a", {10, 10}, {20, 20});
    Sign b("root/b", {50, 50}, {20, 20});
    Sign other("root/other", {90, 90}, {20, 20});
    window.selection = {a.properties(), b.properties()};
    overlay.activate();

    widgets().KeyDown(VK_SHIFT);
    // Steps are gathered while the key repeats and become one record at its release: five
    // key-downs give (5,0). Five separate presses then add five records of (1,0), which makes six
    // and puts a at 10 + 5 + 5 = 20.
    shift_press(VK_RIGHT, 5);
    EXPECT_EQ(deltas(), (std::vector<Point2<int>>{{5, 0}})) << "held until it repeated five times";
    for (int i = 0; i < 5; ++i)
        shift_press(VK_RIGHT);
    widgets().KeyUp(VK_SHIFT);
    EXPECT_EQ(overlay.undo_list().size(), 6u);
    EXPECT_EQ(overlay.undo_list().back()->delta, Point2<int>(1, 0));
    EXPECT_EQ(a.position(), Point2<int>(20, 10));
    EXPECT_EQ(b.position(), Point2<int>(60, 50));
    EXPECT_EQ(other.position(), Point2<int>(90, 90));

    shift_press(VK_RIGHT);
    EXPECT_EQ(a.position(), Point2<int>(20, 10)) << "without Shift an arrow is no nudge";
    widgets().KeyChar(ctrl_z);
    EXPECT_EQ(a.position(), Point2<int>(19, 10));
    EXPECT_EQ(b.position(), Point2<int>(59, 50)) << "one record moves every holder it names";
}

TEST_F(OverlayTest, ARightClickOpensTheHolderInTheWindowWithItsTwinAndReselects)
{
    test::FakePropertyWindow window;
    test::PropertyWindowLibrary library(&window);
    Sign sign("root/sign", {10, 10}, {20, 20});
    properties::Properties* twin = lang.create_properties("root/sign");
    auto recorder = std::make_shared<Recorder>();
    overlay.add_event_listener(&sign, recorder);
    overlay.activate();

    widgets().MouseDown(12, 14, right_click);
    ASSERT_EQ(window.opened.size(), 1u);
    EXPECT_EQ(window.opened[0].sets, (std::vector<properties::Properties*>{sign.properties(), twin}));
    int left = 0, top = 0;
    // The window is opened in screen coordinates, so the click point is offset by the origin of
    // the client area.
    app.Windows().client_origin(app.mainWindow, left, top);
    EXPECT_EQ(window.opened[0].x, left + 12);
    EXPECT_EQ(window.opened[0].y, top + 14);
    EXPECT_TRUE(recorder->said.empty()) << "the window had not selected it yet";

    // The fake gets its selection only now, as if the window had taken up the opened set. The next
    // right click, even on nothing, reports that selection afresh: first "deselected", then
    // "selected".
    window.selection = {sign.properties()};
    widgets().MouseDown(100, 100, right_click);
    EXPECT_EQ(window.opened.size(), 1u) << "a click on nothing opens nothing";
    EXPECT_EQ(recorder->said, (std::vector<std::string>{"deselected", "selected"}));
}

TEST_F(OverlayTest, KeysAndCharactersReachTheSelectedHoldersListenersWithTheModifiers)
{
    test::FakePropertyWindow window;
    test::PropertyWindowLibrary library(&window);
    Sign chosen("root/chosen", {10, 10}, {20, 20});
    Sign other("root/other", {50, 50}, {20, 20});
    auto heard = std::make_shared<Recorder>();
    auto unheard = std::make_shared<Recorder>();
    overlay.add_event_listener(&chosen, heard);
    overlay.add_event_listener(&other, unheard);
    // Set before activation, because activating already reports the window's selection; that gives
    // the first "selected" in the log.
    window.selection = {chosen.properties()};

    overlay.activate();
    widgets().KeyDown(VK_CONTROL);
    EXPECT_TRUE(heard->is_ctrl_pressed());
    EXPECT_TRUE(unheard->is_ctrl_pressed()) << "every listener follows the modifiers";
    auto late = std::make_shared<Recorder>();
    overlay.add_event_listener(&other, late);
    EXPECT_TRUE(late->is_ctrl_pressed()) << "a listener added while Ctrl is down starts with it";
    widgets().KeyUp(VK_CONTROL);
    widgets().KeyDown('A');
    widgets().KeyChar(L'a');
    overlay.deactivate();

    EXPECT_FALSE(heard->is_ctrl_pressed());
    EXPECT_EQ(heard->said,
              (std::vector<std::string>{"selected", "key 17", "key 65", "char 97", "deselected"}));
    EXPECT_TRUE(unheard->said.empty());
}

TEST_F(OverlayTest, AHolderThatGoesIsSkippedAndItsEmptyRecordsDropped)
{
    test::FakePropertyWindow window;
    test::PropertyWindowLibrary library(&window);
    Sign stays("root/stays", {10, 10}, {20, 20});
    auto goes = std::make_unique<Sign>("root/goes", Point2<int>(50, 50), Dimensions2<int>(20, 20));
    overlay.activate();

    // The drag records goes alone, the nudge records both holders. When goes is destroyed, the
    // first record names nobody and is dropped, while the second remains and its undo brings stays
    // from (11,10) back to (10,10).
    drag({55, 55}, {65, 55});
    window.selection = {stays.properties(), goes->properties()};
    widgets().KeyDown(VK_SHIFT);
    shift_press(VK_RIGHT);
    widgets().KeyUp(VK_SHIFT);
    ASSERT_EQ(overlay.undo_list().size(), 2u);

    // goes stands at (61,50) by now, so this point hovers it, and its destruction has to clear
    // hovered as well.
    widgets().MouseMove(65, 55);
    goes.reset();
    EXPECT_EQ(impl().hovered, nullptr);
    ASSERT_EQ(overlay.undo_list().size(), 1u) << "the drag named only the holder that went";
    widgets().KeyChar(ctrl_z);
    EXPECT_EQ(stays.position(), Point2<int>(10, 10));

    // A holder destroyed in the middle of its drag leaves the mouse free.
    auto dragged = std::make_unique<Sign>("root/dragged", Point2<int>(50, 50), Dimensions2<int>(20, 20));
    widgets().MouseDown(55, 55, left_click);
    dragged.reset();
    // The release must find no drag of the freed holder; the drag that follows shows that the
    // overlay accepts a new one.
    widgets().MouseUp(55, 55, left_click);
    drag({15, 15}, {25, 15});
    EXPECT_EQ(stays.position(), Point2<int>(20, 10));
}

TEST_F(OverlayTest, SelectedHoldersAreFramedInBlueAndTheDraggedOrHoveredOneInRed)
{
    test::FakePropertyWindow window;
    test::PropertyWindowLibrary library(&window);
    Sign chosen("root/chosen", {10, 10}, {20, 30});
    Sign other("root/other", {50, 50}, {5, 6});
    window.selection = {chosen.properties()};
    overlay.activate();
    const auto frames = [&]
    {
        RecordingImage screen(640, 480);
        Zest::Graphics g(&screen);
        impl().Draw(&g);
        return screen.calls;
    };

    widgets().MouseMove(52, 52);
    // Selected holders are drawn first and the hovered one after them. Each frame is one less than
    // the holder in both directions, so 20 by 30 is drawn as 19 by 29.
    EXPECT_EQ(frames(), (std::vector<std::string>{
                            "FillRect (10,10,19,29) #199b9bff 0", "DrawRect (10,10,19,29) #ff0000ff 0",
                            "FillRect (50,50,4,5) #19ffffff 0", "DrawRect (50,50,4,5) #ffff0000 0"}));
    widgets().MouseDown(52, 52, left_click);
    widgets().MouseMove(53, 52);
    // Index 2 is the fill of the second frame. The button is still down, and x has gone from 50 to
    // 51 with the cursor.
    EXPECT_EQ(frames().at(2), "FillRect (51,50,4,5) #19ffff9b 0") << "the dragged style, where it now is";
    widgets().MouseUp(53, 52, left_click);
}

TEST_F(OverlayTest, DeactivatingForgetsTheHistory)
{
    Sign sign("root/sign", {10, 10}, {20, 20});
    overlay.activate();
    drag({15, 15}, {25, 15});
    overlay.deactivate();
    overlay.activate();
    EXPECT_TRUE(overlay.undo_list().empty());
    widgets().KeyChar(ctrl_z);
    EXPECT_EQ(sign.position(), Point2<int>(20, 10));
}

TEST_F(OverlayTest, HoldersRegisterOnlyWithAnOverlayAndOnlyOnce)
{
    // A holder looks for the overlay when it is built: before finds none and stays out even once
    // one is set. after registers itself during construction, so the explicit call is a repeat
    // that must not list it twice.
    LumoVisualHoldersManager::set_instance(nullptr);
    Sign before("root/before", {0, 0}, {10, 10});
    LumoVisualHoldersManager::set_instance(&overlay);
    Sign after("root/after", {0, 0}, {10, 10});
    overlay.register_holder(&after);
    EXPECT_EQ(overlay.holders(), (std::vector<RectanglePropertyHolderBase*>{&after}));
}

} // namespace
} // namespace tavok::lumo
