/*
 * Checks how a demo option turns into a file to record or play, and how playback keys, typed times
 * and markers turn into positions in a demo. The selection tests run on real files: the fixture
 * gives a test its own folder, Apply fills a DemoChoice from one option and its value, and the
 * folder's contents show what a recording removed. The DemoControls tests need no files. They pass
 * in the current update, the length in updates and the milliseconds per update, and compare the
 * outcome.
 */
#include "zest/demo/DemoSelection.h"

#include "zest/demo/DemoControls.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace
{

namespace fs = std::filesystem;

class DemoSelectionTest : public testing::Test
{
protected:
    DemoSelectionTest()
    {
        // The running test's name goes into the folder name, so two tests of this fixture don't
        // see each other's files.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(testing::TempDir()) / ("sunvale_demo_" + std::string(test->name()));
        // A run that was cut short may have left files behind, and an old numbered demo would
        // change which number comes next.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The trailing slash lets the tests write the expected names as folder + name.
        folder = dir.string() + "/";
    }
    ~DemoSelectionTest() override { fs::remove_all(dir); }

    void Touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    std::set<std::string> Files() const
    {
        // Directory iteration has no fixed order; the sorted set makes the comparison independent
        // of it.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir;
    std::string folder;
};

TEST_F(DemoSelectionTest, RecordingRotatesThroughNumberedDemosInOneFolder)
{
    // Three names carry a number. "zestappx" has none and "other3" has another prefix, so neither
    // may be counted or deleted.
    for (const char* name : {"zestapp4.dmo", "zestapp7.dmo", "zestapp9.dmo", "zestappx.dmo", "other3.dmo"})
        Touch(name);
    Zest::DemoSelection selection("zestapp", folder);
    Zest::DemoChoice choice;
    // The highest number is 9, so the recording becomes 10. Keeping three means 7, 9 and the
    // coming 10, and 4 goes.
    ASSERT_TRUE(selection.Apply("-recnum", "3", choice));
    EXPECT_TRUE(choice.recording);
    EXPECT_EQ(choice.fileName, folder + "zestapp10.dmo");
    EXPECT_EQ(Files(), (std::set<std::string>{"zestapp7.dmo", "zestapp9.dmo", "zestappx.dmo", "other3.dmo"}));

    // The recording's own file is what the next run's scan finds: the rotation goes on.
    Touch("zestapp10.dmo");
    ASSERT_TRUE(selection.Apply("-recnum", "0", choice)) << "below 1 keeps five";
    EXPECT_EQ(choice.fileName, folder + "zestapp11.dmo");
    // With five kept, 7, 9, 10 and the coming 11 are only four, so nothing is deleted. A literal
    // zero would have cost this file.
    EXPECT_EQ(Files().count("zestapp7.dmo"), 1u);
}

TEST_F(DemoSelectionTest, PlayingCountsBackFromTheNewest)
{
    Touch("zestapp4.dmo");
    Touch("zestapp9.dmo");
    Zest::DemoSelection selection("zestapp", folder);
    struct Case
    {
        const char* value;
        const char* file;
    };
    // The newest is 9. "1" means that one and "0" is taken the same way. "2" gives 9 - 1 = 8
    // although no such file exists: the count goes by number, not by the files present.
    for (const Case& c : {Case{"1", "zestapp9.dmo"}, Case{"0", "zestapp9.dmo"}, Case{"2", "zestapp8.dmo"}})
    {
        Zest::DemoChoice choice;
        // Set beforehand to show that choosing playback takes a recording choice back.
        choice.recording = true;
        ASSERT_TRUE(selection.Apply("-playnum", c.value, choice));
        EXPECT_TRUE(choice.playing);
        EXPECT_FALSE(choice.recording);
        EXPECT_EQ(choice.fileName, folder + c.file) << c.value;
    }
    EXPECT_EQ(Files().size(), 2u) << "playing deletes nothing";
}

TEST_F(DemoSelectionTest, SwitchesNamesAndTheLastOneDecides)
{
    Zest::DemoSelection selection("zestapp", folder);
    Zest::DemoChoice choice;
    EXPECT_TRUE(selection.Apply("-record", "", choice));
    EXPECT_TRUE(selection.Apply("-play", "", choice));
    EXPECT_TRUE(choice.playing);
    EXPECT_FALSE(choice.recording);
    EXPECT_TRUE(selection.Apply("-demofile", "run.dmo", choice));
    EXPECT_EQ(choice.fileName, folder + "run.dmo");
    // An absolute path is taken as it stands, without the folder in front.
    EXPECT_TRUE(selection.Apply("-demofile", "/tmp/run.dmo", choice));
    EXPECT_EQ(choice.fileName, "/tmp/run.dmo");
    EXPECT_FALSE(selection.Apply("-Play", "", choice)) << "names are compared exactly";

    // A leading slash, a colon in second place and a backslash in third place each make a name
    // absolute. A forward slash further in does not, and "a" covers a name too short to have those
    // places.
    for (const char* absolute : {"/x.dmo", "C:x.dmo", "ab\\x.dmo"})
        EXPECT_TRUE(Zest::DemoSelection::IsAbsolute(absolute)) << absolute;
    for (const char* relative : {"x.dmo", "a", "ab/x.dmo"})
        EXPECT_FALSE(Zest::DemoSelection::IsAbsolute(relative)) << relative;
}

TEST(DemoControls, PlaybackKeys)
{
    struct Case
    {
        wchar_t key;
        double multiplier;
        // Stays 0 for keys that don't seek. The digits count back from the end: '4' is 12000
        // updates of 10 ms, two minutes, which gives -2000 here, so the key handling itself
        // doesn't hold the target at 0.
        int32_t target;
        bool toEnd;
        bool stepOne;
        bool paused;
        Zest::DemoKeyAction action;
    };
    using A = Zest::DemoKeyAction;
    // Length 10000 updates of 10 ms, at update 500.
    const Case cases[] = {
        {L'+', 1.5, 0, false, false, false, A::None},
        {L'-', 1 / 1.5, 0, false, false, false, A::None},
        {L'=', 1.0, 0, false, false, false, A::None},
        {L'0', 1.0, 10000, false, false, false, A::None},
        {L'4', 1.0, 10000 - 12000, false, false, false, A::None},
        {L'7', 1.0, 10000 - 3000, false, false, false, A::None},
        {L'9', 1.0, 10000 - 500, false, false, false, A::None},
        {L'm', 1.0, 0, true, false, false, A::None},
        {L'N', 1.0, 501, false, true, false, A::None},
        {L'p', 1.0, 0, false, false, true, A::ResetTiming},
        {L's', 1.0, 0, false, false, false, A::ToggleSound},
        {L'J', 1.0, 0, false, false, false, A::JumpToTime},
        {L'l', 1.0, 0, false, false, false, A::MarkerList},
        {L'x', 1.0, 0, false, false, false, A::None},
    };
    for (const Case& c : cases)
    {
        // Fresh values for each key, so that one key's effect can't show up in the next case.
        double multiplier = 1.0;
        bool paused = false;
        Zest::DemoSeek seek;
        const A action = Zest::DemoControls::Key(c.key, {multiplier, paused, seek, 500, 10000, 10});
        EXPECT_DOUBLE_EQ(multiplier, c.multiplier) << static_cast<char>(c.key);
        EXPECT_EQ(seek.targetUpdate, c.target) << static_cast<char>(c.key);
        EXPECT_EQ(seek.toEnd, c.toEnd) << static_cast<char>(c.key);
        EXPECT_EQ(seek.stepOne, c.stepOne) << static_cast<char>(c.key);
        EXPECT_EQ(paused, c.paused) << static_cast<char>(c.key);
        EXPECT_EQ(action, c.action) << static_cast<char>(c.key);
    }
}

TEST(DemoControls, TypedTimesCountBackFromTheEndOneSecondFurther)
{
    struct Case
    {
        const wchar_t* typed;
        // The typed time plus one second, counted back from the end. "1:30" is 90 s, with the
        // extra second 91 s or 9100 updates. " 2x:5" reads as 2:05 with the stray characters
        // passed over, so 126 s or 12600 updates. "-1" and the extra second cancel out, which
        // leaves the end itself.
        int32_t target;
    };
    // Length 10000 updates of 10 ms.
    const Case cases[] = {
        {L"1:30", 10000 - 9100},
        {L"90", 10000 - 9100},
        {L"1:0:0", 10000 - 360100},
        {L"", 10000 - 100},
        {L" 2x:5", 10000 - 12600},
        {L"-1", 10000},
        {L"::", 10000 - 100},
        // Far too long: held at the smallest target instead of overflowing.
        {L"99999999999:99999999999:99999999999", INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zest::DemoControls::JumpTarget(c.typed, 10000, 10), c.target)
            << testing::PrintToString(std::wstring(c.typed));
}

TEST(DemoControls, MarkerRowsAreTheMarkersStillAhead)
{
    const std::vector<Zest::DemoMarker> markers = {
        {"start", 10}, {"here", 500}, {"barn", 1000}, {"gate", 9990}, {"fields", 600}};
    // Length 400000 updates of 10 ms, at update 500.
    const auto rows = Zest::DemoControls::MarkerRows(markers, 500, 400000, 10);
    // "start" at 10 is past, and "here" at 500 is the current update, which no longer counts as
    // ahead. The other three keep the order they were given in, not that of their updates.
    ASSERT_EQ(rows.size(), 3u);
    // The time shown is what remains to the end: 400000 - 1000 = 399000 updates of 10 ms are 3990
    // s, or 1:06:30. For "gate" it is 3900.1 s, with the fraction dropped.
    EXPECT_EQ(rows[0].text, L"barn (01:06:30)");
    EXPECT_EQ(rows[0].update, 1000);
    EXPECT_EQ(rows[1].text, L"gate (01:05:00)");
    EXPECT_EQ(rows[2].text, L"fields (01:06:34)");
    EXPECT_EQ(rows[2].update, 600);
}

} // namespace
