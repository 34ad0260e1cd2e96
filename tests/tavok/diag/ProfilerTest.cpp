/*
 * Checks the profiler's report text and its accounting of time. ProfileScope objects open and
 * close nodes in a tree kept per thread, and write_report prints each tree with shares, totals,
 * counts and averages. The fixture tests run on a clock that moves only when told, so whole
 * reports can be compared. The later tests use a clock that moves on every read, which makes the
 * profiler's own cost visible and countable.
 */
#include "tavok/diag/Profiler.h"

#include "platform/system/Clock.h"
#include "tavok/diag/ProfileScope.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{

using tavok::Profiler;
using tavok::ProfileScope;

// The first scope opened on a profiler also gets this child node, which holds 100 trial scopes.
// Under the fake clock they take no time.
const char* const calibration_line = "one_profile_time_measure: 0.00%. time: 0.00. n: 100. average: 0.00";

// Under a fake clock the profiler's own cost is zero, so the figures are exact.
class ProfilerTest : public testing::Test
{
protected:
    // The profiler_ member already exists at this point, but the scopes are opened later and so
    // read the fake clock.
    void SetUp() override { platform::set_clock(&clock_); }
    void TearDown() override { platform::set_clock(nullptr); }

    // The threshold is a percentage; 0 hides nothing.
    std::string report(float threshold = 0)
    {
        std::ostringstream out;
        profiler_.write_report(out, threshold);
        return out.str();
    }

    // The lines of two sibling nodes in the report's order: by the address of their labels.
    static std::string siblings(const char* label_a, const std::string& line_a, const char* label_b,
                                const std::string& line_b)
    {
        // std::less orders pointers to unrelated objects consistently, which a plain < does not
        // guarantee.
        return std::less<const char*>()(label_a, label_b) ? line_a + line_b : line_b + line_a;
    }

    platform::FakeClock clock_;
    Profiler profiler_;
};

// Times are printed in seconds and averages in milliseconds: three passes of 10 ms give 0.03 and
// 30 / 3 = 10.00. The number in brackets is the share of a node's time spent in its children, 100
// here because MainThread does nothing outside "work".
TEST_F(ProfilerTest, RepeatedScopeTotalsCountAndAverage)
{
    // A named array, so that the scope and siblings() are sure to use the same address.
    static const char work[] = "work";
    {
        ProfileScope main(profiler_, "MainThread");
        for (int i = 0; i < 3; ++i)
        {
            ProfileScope scope(profiler_, work);
            clock_.advance_ms(10);
        }
    }
    EXPECT_EQ(report(),
              "Time lost on profile: 0\n"
              "all: 100.00%[100.00]. time: 0.03\n"
              "  MainThread: 100.00%[100.00]. time: 0.03. n: 1. average: 30.00\n" +
                  siblings(Profiler::calibration_label, std::string("    ") + calibration_line + "\n", work,
                           "    work: 100.00%. time: 0.03. n: 3. average: 10.00\n"));
}

// Percentages refer to the thread's own total. In the third thread "a" lasts 30 + 10 = 40 ms and
// counts as 100%, and "b" with 10 ms as 25%, whatever the other threads took. The calibration node
// appears once, below the scope that was opened first.
TEST_F(ProfilerTest, ThreadsReportInCreationOrderWithTheirOwnPercentages)
{
    {
        ProfileScope main(profiler_, "MainThread");
        clock_.advance_ms(40);
    }
    // One thread after the other, so that the fake clock is never shared at once.
    std::thread(
        [&]
        {
            ProfileScope loader(profiler_, "load_sound()");
            clock_.advance_ms(20);
        })
        .join();
    std::thread(
        [&]
        {
            ProfileScope a(profiler_, "a");
            clock_.advance_ms(30);
            {
                ProfileScope b(profiler_, "b");
                clock_.advance_ms(10);
            }
        })
        .join();

    EXPECT_EQ(report(), "Time lost on profile: 0\n"
                        "all: 100.00%[100.00]. time: 0.04\n"
                        "  MainThread: 100.00%[0.00]. time: 0.04. n: 1. average: 40.00\n"
                        "    " +
                            std::string(calibration_line) +
                            "\n"
                            "Time lost on profile: 0\n"
                            "all: 100.00%[100.00]. time: 0.02\n"
                            "  load_sound(): 100.00%. time: 0.02. n: 1. average: 20.00\n"
                            "Time lost on profile: 0\n"
                            "all: 100.00%[100.00]. time: 0.04\n"
                            "  a: 100.00%[25.00]. time: 0.04. n: 1. average: 40.00\n"
                            "    b: 25.00%. time: 0.01. n: 1. average: 10.00\n");
}

TEST_F(ProfilerTest, LabelsCompareByAddressAndTopLevelScopesHangFromTheRoot)
{
    // Two arrays with equal text have different addresses, whereas two equal literals might be
    // merged into one and make a single node.
    static const char first[] = "draw";
    static const char second[] = "draw";
    {
        ProfileScope main(profiler_, "MainThread");
        {
            ProfileScope a(profiler_, first);
            clock_.advance_ms(10);
        }
        {
            ProfileScope b(profiler_, second);
            clock_.advance_ms(30);
            // The last argument hangs this scope under the root although it is opened inside the
            // second "draw". Its 20 ms still count for that "draw" as well, which comes to 50 ms.
            // The root is then 10 + 50 + 20 = 80 ms, giving shares of 12.5%, 62.5% and 25%.
            ProfileScope global(profiler_, "Animation::get_pixel() [global]", false, true);
            clock_.advance_ms(20);
        }
    }
    const std::string text = report();
    EXPECT_NE(text.find("\n    draw: 12.50%. time: 0.01. n: 1. average: 10.00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n    draw: 62.50%. time: 0.05. n: 1. average: 50.00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  Animation::get_pixel() [global]: 25.00%. time: 0.02. n: 1. average: 20.00\n"),
              std::string::npos)
        << "a top-level scope sits under \"all\"\n"
        << text;
    EXPECT_NE(text.find("all: 100.00%[100.00]. time: 0.08\n"), std::string::npos)
        << "the root sums its children, the top-level scope's time counted twice\n"
        << text;
}

// MainThread lasts 1 + 1 + 1 + 97 = 100 ms. Its children "tick" with 2 ms and "hidden" with 1 ms
// make up the 3.00 in brackets even though neither reaches the threshold of 50.
TEST_F(ProfilerTest, ThresholdHidesSmallNodesUnlessAlwaysShown)
{
    {
        ProfileScope main(profiler_, "MainThread");
        {
            ProfileScope tick(profiler_, "tick");
            clock_.advance_ms(1);
            // The third argument exempts the node from the threshold. It keeps the indentation of
            // its real depth, below the unprinted "tick".
            ProfileScope pixel(profiler_, "pixel", true);
            clock_.advance_ms(1);
        }
        {
            ProfileScope hidden(profiler_, "hidden");
            clock_.advance_ms(1);
        }
        clock_.advance_ms(97);
    }
    EXPECT_EQ(report(50), "Time lost on profile: 0\n"
                          "all: 100.00%[100.00]. time: 0.10\n"
                          "  MainThread: 100.00%[3.00]. time: 0.10. n: 1. average: 100.00\n"
                          "      pixel: 1.00%. time: 0.00. n: 1. average: 1.00\n")
        << "the always-shown node is printed, the way to it is walked but not printed";
}

TEST_F(ProfilerTest, OpenScopesCountUpToTheReportAndReportsRepeat)
{
    // Held by pointer so that the scopes can be ended by hand. They must be ended from the inside
    // out, as nested blocks would do it.
    auto main = std::make_unique<ProfileScope>(profiler_, "MainThread");
    auto inner = std::make_unique<ProfileScope>(profiler_, "inner");
    clock_.advance_ms(20);
    const std::string open = report();
    EXPECT_NE(open.find("  MainThread: 100.00%[100.00]. time: 0.02. n: 1. average: 20.00\n"),
              std::string::npos)
        << open;
    EXPECT_NE(open.find("    inner: 100.00%. time: 0.02. n: 1. average: 20.00\n"), std::string::npos) << open;

    EXPECT_EQ(report(), open) << "a second report counts nothing twice";

    // The inner scope must end at 20 + 10 = 30 ms. If a report had booked the open 20 ms for good,
    // the result would be 50.
    clock_.advance_ms(10);
    inner.reset();
    main.reset();
    const std::string closed = report();
    EXPECT_NE(closed.find("    inner: 100.00%. time: 0.03. n: 1. average: 30.00\n"), std::string::npos)
        << closed;
}

// A clock that moves one microsecond on every read: every profiler step costs time.
class TickingClock final : public platform::Clock
{
public:
    // Reads the time without moving it; counter() is the call that costs a microsecond.
    uint32_t milliseconds() const override { return static_cast<uint32_t>(now_ / 1000); }
    uint32_t tick_count() const override { return milliseconds(); }
    int64_t counter() const override { return ++now_; }
    int64_t counter_frequency() const override { return 1000000; }
    void advance_us(int64_t us) const { now_ += us; }

private:
    mutable int64_t now_ = 0;
};

TEST(Profiler, OwnCostIsTakenOutOfTheTotals)
{
    const TickingClock clock;
    platform::set_clock(&clock);
    Profiler profiler;
    {
        // Takes the calibration away from MainThread, since it runs in the first scope of a
        // profiler.
        ProfileScope calibrates(profiler, "first");
    }
    {
        ProfileScope main(profiler, "MainThread");
        for (int i = 0; i < 200; ++i)
            ProfileScope tiny(profiler, "tiny");
        // The real work of MainThread is 5.5 ms. With 200 scopes of four reads at 1 us each it
        // would come to 6.3 ms, and the average expected below would not match.
        clock.advance_us(5500);
    }
    std::ostringstream out;
    profiler.write_report(out, 0);
    // Uninstalled before the first ASSERT, which returns from the test at once and would leave the
    // global pointer on a dead local clock.
    platform::set_clock(nullptr);
    const std::string text = out.str();

    // The 200 inner scopes cost MainThread 0.8 ms of clock reads; the report takes them out.
    const size_t line = text.find("  MainThread: ");
    ASSERT_NE(line, std::string::npos) << text;
    // Cut to the one line, so that the average cannot be matched in another node's line.
    const std::string main_line = text.substr(line, text.find('\n', line) - line);
    EXPECT_NE(main_line.find(". n: 1. average: 5.00"), std::string::npos) << text;
    // rfind with position 0 tests how the text begins. The lost time must start with 0.0 and, by
    // the next check, must not be a bare 0.
    EXPECT_NE(text.rfind("Time lost on profile: 0.0", 0), std::string::npos) << text;
    EXPECT_EQ(text.rfind("Time lost on profile: 0\n", 0), std::string::npos) << "the lost time is shown";
}

TEST(Profiler, AScopeReadsTheClockFourTimes)
{
    // Its beginning and its ending are each measured apart from the body, and the reading that
    // ends one interval starts the next: fewer reads would lose the accounting of its own cost.
    const TickingClock clock;
    platform::set_clock(&clock);
    Profiler profiler;
    {
        // Without this scope the 100 calibration scopes would fall between the two readings below
        // and be counted too.
        ProfileScope calibrates(profiler, "first");
    }
    const int64_t before = clock.counter();
    for (int i = 0; i < 10; ++i)
        ProfileScope scope(profiler, "counted");
    // The closing read advances the clock as well, hence the -1: from 7, forty reads lead to 47,
    // the next returns 48, and 48 - 7 - 1 = 40.
    const int64_t reads = clock.counter() - before - 1;
    platform::set_clock(nullptr);
    EXPECT_EQ(reads, 40);
}

TEST(Profiler, ProcessReportGoesToProfileLogInTheCurrentFolder)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "profiler_report";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The temporary stream is flushed and closed at the end of the statement. The old text
        // shows that the report replaces the file and does not append to it.
        std::ofstream(folder / "profile.log") << "old contents";
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const bool written = tavok::write_profile_report(0);
    // The current folder belongs to the whole process, so it is restored before anything is
    // checked or removed.
    std::filesystem::current_path(previous);

    EXPECT_TRUE(written);
    EXPECT_EQ(std::filesystem::file_size(folder / "profile.log"), 0u)
        << "no scope was opened in this process";
    std::filesystem::remove_all(folder);
}

} // namespace
