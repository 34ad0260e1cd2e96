/*
 * Runs Slidebar inside a widget manager over a test skin, with images that only record what they
 * were given. Construction takes place, size and images from the skin path. Values then reach the
 * bar in two ways: through its setters, which stay silent, and through clicks or the registry's
 * listener, which report a whole percent. The registry finds a bar by its id, so the last test
 * checks what happens once a bar or the control holding it is gone.
 */
#include "lumo/widgets/Slidebar.h"

#include "../text/SkinWorld.h"
#include "lumo/controls/Control.h"
#include "lumo/controls/Control_Impl_.h"
#include "zest/graphics/RecordingImage.h"
#include "zest/widget/ControlTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavok::lumo
{
namespace
{

// The clicks further down are worked out from these numbers: "root/music" covers x 100 to 300 and
// y 50 to 70.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <music position="100,50" dimensions="200,20"/>
  <plain position="0,0" dimensions="100,10"/>
</root>
)";

// The global skin with a 20 x 20 thumb for "root/music" and "root/plain" and a track for
// "root/music" only, and a widget manager driven as the application drives it.
class Slidebars : public control_test::ManagerFixture
{
protected:
    Slidebars() : world(skin_xml, "<texts/>")
    {
        world.resources.add_image("root/music/thumb", 20, 20);
        world.resources.add_image("root/music/track", 30, 8);
        world.resources.add_image("root/plain/thumb", 20, 20);
    }
    // This body runs before `world` is destroyed and before the base fixture's own destructor, so
    // the skin still exists while Detach works.
    ~Slidebars() override { Detach(); }

    test::SkinWorld world;
};

TEST_F(Slidebars, TakesItsImagesPlaceAndSizeFromTheSkin)
{
    Slidebar music(&manager, "root/music");
    EXPECT_TRUE(manager.HasWidget(&music));
    EXPECT_EQ(RecordingImage::R(music.GetRect()), "(100,50,200,20)");
    EXPECT_EQ(music.mThumbImage->mFilePath, "root/music/thumb");
    EXPECT_EQ(music.mTrackImage->mFilePath, "root/music/track");
    Slidebar plain(&manager, "root/plain");
    EXPECT_EQ(plain.mTrackImage, nullptr) << "the track is optional";

    try
    {
        Slidebar broken(&manager, "root/missing");
        FAIL() << "built without a thumb";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Image resource not found: root/missing/thumb");
    }
    // Only `music` and `plain` count: the constructor that threw must leave no entry behind for a
    // bar that never came to exist.
    EXPECT_EQ(manager.mWidgets.size(), 2u);
}

TEST_F(Slidebars, ReadsAndSetsWholePercentTruncatedAndClamped)
{
    Slidebar bar(nullptr, "root/plain");
    struct Case
    {
        double set; // a percent, or a fraction for set_value
        bool as_percent;
        double value;
        int percent;
    };
    // 29 and 57 are here because 0.29 * 100 and 0.57 * 100 fall just below the whole number in
    // binary, so a bare truncation would give 28 and 56. 0.999 gives 99 and 0.004 gives 0, which
    // rules out rounding to the nearest percent.
    const Case cases[] = {
        {0, true, 0.0, 0},       {29, true, 0.29, 29},   {57, true, 0.57, 57},      {100, true, 1.0, 100},
        {150, true, 1.0, 100},   {-5, true, 0.0, 0},     {0.999, false, 0.999, 99}, {0.5, false, 0.5, 50},
        {0.89, false, 0.89, 89}, {1.7, false, 1.0, 100}, {-0.2, false, 0.0, 0},     {0.004, false, 0.004, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.as_percent ? "percent " : "value ") << c.set);
        if (c.as_percent)
            bar.set_value_percent(static_cast<int>(c.set));
        else
            bar.set_value(static_cast<float>(c.set));
        // The tolerance leaves room for float rounding, which stays near 3e-8 for values below 1.
        EXPECT_NEAR(bar.mVal, c.value, 1e-7);
        EXPECT_EQ(bar.value_percent(), c.percent);
    }
    // A volume written back from the bar must not drift by a percent on every round.
    for (int percent = 0; percent <= 100; ++percent)
    {
        bar.set_value_percent(percent);
        EXPECT_EQ(bar.value_percent(), percent);
    }
}

TEST_F(Slidebars, ReportsThePlayersValueInPercentButNotTheProgramsOwn)
{
    Slidebar bar(&manager, "root/music"); // 200 wide at (100, 50)
    std::vector<int> first;
    std::vector<int> reported;
    bar.add_value_listener([&](int percent) { first.push_back(percent); });
    bar.add_value_listener([&](int percent) { reported.push_back(percent); });
    bar.set_value_percent(40);
    bar.set_value(0.1f);
    EXPECT_TRUE(reported.empty());
    Click(100 + 150, 60); // on the track, away from the thumb
    // The percent is the distance from the left edge over the full width, with nothing taken off
    // for the thumb: 150 / 200 gives 75 and 58 / 200 gives 29.
    Click(100 + 58, 60);
    EXPECT_EQ(reported, (std::vector<int>{75, 29}));
    EXPECT_TRUE(first.empty()) << "a later listener replaces the first";
}

TEST_F(Slidebars, AValueForABarThatIsGoneIsDropped)
{
    auto bar = std::make_unique<Slidebar>(&manager, "root/plain");
    auto next = std::make_unique<Slidebar>(&manager, "root/plain");
    // The id is copied now because it is needed after the bar itself has been destroyed.
    const int gone = bar->mId;
    EXPECT_EQ(next->mId, gone + 1);
    EXPECT_EQ(bar->mListener, &slidebar_registry().listener());
    EXPECT_EQ(next->mListener, bar->mListener);
    int reports = 0;
    bar->add_value_listener([&](int) { ++reports; });
    slidebar_registry().listener().OnSliderValue(gone, 0.5);
    EXPECT_EQ(reports, 1);
    bar.reset();
    EXPECT_EQ(slidebar_registry().find(gone), nullptr);
    slidebar_registry().listener().OnSliderValue(gone, 0.5);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(manager.mWidgets.size(), 1u);

    // A bar whose holding control went first leaves without reaching it.
    auto holder = std::make_unique<Control>();
    Slidebar inner(holder->impl(), nullptr, nullptr);
    EXPECT_TRUE(holder->impl()->HasWidget(&inner));
    // `inner` outlives its holder here. Its parent pointer has to be cleared, or its destructor at
    // the end of the test would reach into freed memory.
    holder.reset();
    EXPECT_EQ(inner.mParent, nullptr);
}

} // namespace
} // namespace tavok::lumo
