/*
 * Drives one image check button with pointer events and direct calls, then compares the image
 * drawn, the checked flag and the sounds and callbacks it caused. make() puts the skin images in
 * the shared world before it builds the button, and its callbacks append to one log, so the order
 * between a sound, a check call and a click can be compared too. drawn() renders into a recording
 * target and reads the image's name back from the recorded call, while take() empties the log
 * between steps. Steps build on each other: each starts from the state the previous one left.
 */
#include "lumo/buttons/ImageCheckButton.h"

#include "../../zest/graphics/RecordingImage.h"
#include "../text/SkinWorld.h"
#include "ButtonEvents.h"
#include "lumo/controls/Control_Impl_.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

// The box covers 10 to 30 on both axes, so the tests use (15, 15) as a point inside it and (50,
// 50) as one outside.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <box position="10,10" dimensions="20,20"/>
</root>
)";

// The four pointer states, first unchecked and then with the "checked-" prefix; a test that passes
// fewer names checks what happens when an image is missing.
const char* const all_images[] = {"normal",         "active",         "selected",         "disabled",
                                  "checked-normal", "checked-active", "checked-selected", "checked-disabled"};

// A 20 x 20 check button at (10, 10) with the skin images it is given, recording its sounds,
// check calls and clicks in one list.
class CheckButtons : public testing::Test
{
public:
    CheckButtons() : world(skin_xml, "<texts/>") {}

    // Images are added before the button is constructed, so a lookup made in its constructor can
    // find them.
    void make(const std::vector<std::string>& images)
    {
        for (const std::string& image : images)
            world.resources.add_image("root/box/" + image, 8, 6);
        button = std::make_unique<ImageCheckButton>(nullptr, "root/box");
        // The path is nothing but the placeholder, so the player receives the bare state word,
        // such as "activated", and the log stays short.
        button->set_sound_path("%state%");
        button->set_sound_player([this](const std::string& word) { log.push_back(word); });
        button->add_check_listener([this](bool on) { log.push_back(on ? "check true" : "check false"); });
        button->set_on_click([this] { log.push_back("click"); });
    }
    // The image drawn now, without its "root/box/", at (0, 0) and its own size; "" for none.
    std::string drawn()
    {
        RecordingImage target(100, 100);
        Zest::Graphics graphics(&target);
        button->on_draw(&graphics);
        if (target.calls.empty())
            return "";
        // Only the last call counts. The check below it also shows that the image keeps its own 8
        // x 6 size and is not stretched to the 20 x 20 box.
        const std::string& call = target.calls.back();
        EXPECT_NE(call.find(" 0 0 (0,0,8,6)"), std::string::npos) << call;
        // 9 is the length of "root/box/". The name then runs up to the next space, so
        // "root/box/checked-active 0 0 ..." yields "checked-active"; image names must hold no
        // space.
        const size_t start = call.find("root/box/") + 9;
        return call.substr(start, call.find(' ', start) - start);
    }
    // Hands over the entries and leaves the log empty, so a step sees only what it caused itself.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    test::SkinWorld world;
    // Declared after world, so it is destroyed before the resources it was built from.
    std::unique_ptr<ImageCheckButton> button;
    Pointer pointer;
    std::vector<std::string> log;
};

TEST_F(CheckButtons, FlipsOnlyOnACompletedClickAndShowsTheImageOfEachState)
{
    make({std::begin(all_images), std::end(all_images)});
    struct Step
    {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why the fixture
        // comes in as an argument.
        void (*act)(CheckButtons&);
        const char* image;
        bool checked;
        std::vector<std::string> log;
    };
    // The rows must stay in this order. The flip happens on release, between the "deselected"
    // sound and the click call; a press that leaves the button and is released outside logs
    // "deselected" but flips nothing.
    const Step steps[] = {
        {"start", [](CheckButtons&) {}, "normal", false, {}},
        {"hover", [](CheckButtons& t) { t.pointer.move(*t.button, 15, 15); }, "active", false, {"activated"}},
        {"press",
         [](CheckButtons& t) { t.pointer.press(*t.button, 15, 15); },
         "selected",
         false,
         {"selected"}},
        {"release over it",
         [](CheckButtons& t) { t.pointer.release(*t.button, 15, 15); },
         "checked-active",
         true,
         {"deselected", "check true", "click"}},
        {"leave",
         [](CheckButtons& t) { t.pointer.move(*t.button, 50, 50); },
         "checked-normal",
         true,
         {"deactivated"}},
        {"press again",
         [](CheckButtons& t)
         {
             // The row before left the pointer outside, so it has to enter again first, which adds
             // "activated" ahead of "selected".
             t.pointer.move(*t.button, 15, 15);
             t.pointer.press(*t.button, 15, 15);
         },
         "checked-selected",
         true,
         {"activated", "selected"}},
        {"leave pressed",
         [](CheckButtons& t) { t.pointer.move(*t.button, 50, 50); },
         "checked-normal",
         true,
         {"deactivated"}},
        {"release outside",
         [](CheckButtons& t) { t.pointer.release(*t.button, 50, 50); },
         "checked-normal",
         true,
         {"deselected"}},
        {"second click",
         [](CheckButtons& t)
         {
             t.pointer.move(*t.button, 15, 15);
             t.pointer.press(*t.button, 15, 15);
             t.pointer.release(*t.button, 15, 15);
         },
         "active",
         false,
         {"activated", "selected", "deselected", "check false", "click"}},
        {"disabled", [](CheckButtons& t) { t.button->disable(); }, "disabled", false, {}},
        {"checked while disabled",
         [](CheckButtons& t) { t.button->set_checked(true); },
         "checked-disabled",
         true,
         {"check true"}},
        {"same value", [](CheckButtons& t) { t.button->set_checked(true); }, "checked-disabled", true, {}},
        {"enabled, hovered",
         [](CheckButtons& t) { t.button->set_enabled(true); },
         "checked-active",
         true,
         {}},
    };
    // The last row needs no pointer move: the second click left the pointer at (15, 15), so
    // enabling shows the hovered image at once, without an "activated" sound.
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.act(*this);
        EXPECT_EQ(drawn(), step.image);
        EXPECT_EQ(button->is_checked(), step.checked);
        EXPECT_EQ(take(), step.log);
    }
}

TEST_F(CheckButtons, MissingImagesDrawNothingAndADisabledButtonFallsBackToItsCurrentImage)
{
    // Leaves out the pressed and disabled images and "checked-active", so each fallback below
    // meets a real gap.
    make({"normal", "active", "checked-normal"});
    button->set_checked(true);
    EXPECT_EQ(drawn(), "checked-normal");
    button->disable();
    EXPECT_EQ(drawn(), "checked-normal") << "no /checked-disabled";
    button->set_enabled(true);
    pointer.move(*button, 15, 15);
    EXPECT_EQ(drawn(), "") << "no /checked-active";
    // The click still works while nothing is drawn: it unchecks the button, and "active" exists,
    // so an image shows again.
    pointer.press(*button, 15, 15);
    pointer.release(*button, 15, 15);
    EXPECT_FALSE(button->is_checked());
    EXPECT_EQ(drawn(), "active");

    ImageCheckButton bare(nullptr, "");
    EXPECT_EQ(bare.current_image(), nullptr);
    Zest::Image* normal = world.resources.add_image("root/box/other", 8, 6);
    bare.set_normal_image(normal);
    EXPECT_EQ(bare.current_image(), normal);
    bare.set_normal_image(world.resources.add_image("root/box/later", 8, 6));
    EXPECT_EQ(bare.current_image(), normal) << "only an empty button takes the new normal image at once";
}

TEST_F(CheckButtons, AStateChangeAsksForARedraw)
{
    make({"normal", "checked-normal"});
    Control_Impl_& widget = *button->impl();
    // Also in order: the release needs the press and the hover before it. Hover and press have no
    // image here, yet they must ask for a redraw.
    const std::pair<const char*, void (*)(CheckButtons&)> changes[] = {
        {"set_checked", [](CheckButtons& t) { t.button->set_checked(true); }},
        {"hover", [](CheckButtons& t) { t.pointer.move(*t.button, 15, 15); }},
        {"press", [](CheckButtons& t) { t.pointer.press(*t.button, 15, 15); }},
        {"release", [](CheckButtons& t) { t.pointer.release(*t.button, 15, 15); }},
    };
    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE(name);
        // Cleared before each change, or a flag left by the change before would hide one that sets
        // nothing.
        widget.mDirty = false;
        change(*this);
        EXPECT_TRUE(widget.mDirty);
    }
}

TEST_F(CheckButtons, ACheckCallbackMayDestroyTheButton)
{
    make({"normal"});
    // The listener frees the button while the button's own release handling is still running, so
    // that code may not touch a member once the callbacks have run.
    button->add_check_listener([this](bool) { button.reset(); });
    pointer.move(*button, 15, 15);
    pointer.press(*button, 15, 15);
    // The press alone must not call the listener; without this check the release would dereference
    // a null pointer.
    ASSERT_NE(button, nullptr);
    pointer.release(*button, 15, 15);
    EXPECT_EQ(button, nullptr);
}

} // namespace
} // namespace tavok::lumo
