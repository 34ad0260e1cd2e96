/*
 * Checks the text, buttons and return codes of the error box. The fixture installs a fake box that
 * returns prepared answers and records what it was shown; the last test uses the real box instead.
 * The recent log lines are added to the text once the default info channel has written something,
 * so what a test sees depends on which tests ran before it in the same process.
 */
#include "tavok/error/ReportError.h"

#include "platform/shell/MessageBox.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using platform::MessageAnswer;
using platform::MessageButtons;

class ReportErrorTest : public testing::Test
{
protected:
    void SetUp() override { platform::set_message_box(&box); }
    // The box is a member of the fixture and is destroyed after this, so the global pointer has to
    // be cleared first.
    void TearDown() override { platform::set_message_box(nullptr); }

    platform::FakeMessageBox box;
};

// The button codes 0 and 1 both show a lone OK button. In the results OK is 0, cancel and abort
// share 1, retry is 2 and ignore is 4.
TEST_F(ReportErrorTest, ButtonsAndAnswersMap)
{
    const struct
    {
        int buttons;
        MessageButtons shown;
        MessageAnswer pressed;
        int result;
    } cases[] = {
        {0, MessageButtons::ok, MessageAnswer::ok, 0},
        {1, MessageButtons::ok, MessageAnswer::ok, 0},
        {3, MessageButtons::retry_cancel, MessageAnswer::retry, 2},
        {3, MessageButtons::retry_cancel, MessageAnswer::cancel, 1},
        {7, MessageButtons::abort_retry_ignore, MessageAnswer::abort, 1},
        {7, MessageButtons::abort_retry_ignore, MessageAnswer::ignore, 4},
    };
    for (const auto& c : cases)
    {
        box.answers = {c.pressed};
        EXPECT_EQ(tavok::report_error("text", "caption", c.buttons), c.result) << c.buttons;
        // Stops the test here if no box appeared, as back() on an empty list is undefined.
        ASSERT_FALSE(box.shown.empty());
        EXPECT_EQ(box.shown.back().buttons, c.shown) << c.buttons;
        EXPECT_EQ(box.shown.back().caption, "caption");
    }
}

TEST_F(ReportErrorTest, NoLogSectionBeforeTheDefaultInfoChannelHasWritten)
{
    // The precondition of this test: any earlier write through the channel would have created its
    // stream and brought the log section into the text.
    ASSERT_EQ(tavok::default_info_log.stream(), nullptr) << "run alone, as ctest does";
    tavok::report_error("Something failed.", "Sunvale", 0, nullptr, "extra");
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Something failed.\n\nextra");
}

TEST_F(ReportErrorTest, TheLastNineLinesOfTheLogAreListed)
{
    for (int i = 1; i <= 20; ++i)
        tavok::default_info_log.line() << "line " << i << std::endl;
    tavok::report_error("Failed.", "Sunvale");
    ASSERT_EQ(box.shown.size(), 1u);
    // The test programs give each process a log file of its own.
    std::string expected =
        "Failed.\n\nRecent log entries (\"" + tavok::global_log()->buffer().file_name() + "\"):\n";
    // Nine lines up to the twentieth start at 20 - 9 + 1 = 12. The empty brackets are the prefix
    // this channel puts before a line.
    for (int i = 12; i <= 20; ++i)
        expected += "[] line " + std::to_string(i) + "\n";
    EXPECT_EQ(box.shown[0].text, expected + "\n");
}

TEST_F(ReportErrorTest, AnExceptionIsShownWithItsTypeAsCaption)
{
    tavok::report_exception(std::out_of_range("index 7"));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "std::out_of_range");
    // Only the beginning is compared, because a log section follows or not depending on the tests
    // run before.
    EXPECT_EQ(box.shown[0].text.rfind("index 7\n\n", 0), 0u);
}

// Not a fixture test, so no fake box is installed. Code 3 offers retry and cancel, and the result
// 2 is retry.
TEST(ReportError, HeadlessTheBoxGoesToTheLogAndAnswersItsDefault)
{
    // The test environment has no display: the real box falls back at once.
    EXPECT_EQ(tavok::report_error("Nobody sees this box.", "Headless", 3), 2);
    EXPECT_NE(global_log_text().find("[report_error] error: Headless\n"), std::string::npos);
}

} // namespace
