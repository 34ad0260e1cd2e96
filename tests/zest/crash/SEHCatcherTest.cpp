#include "zest/crash/SEHCatcher.h"

#include "platform/net/LoopbackServer.h"
#include "platform/system/CrashHandler.h"
#include "zest/app/AppTestSupport.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Exported, so that the report's stack names it; the division is meant to fault.
__attribute__((noinline, no_sanitize("undefined"))) int seh_catcher_test_divide(volatile int* divisor)
{
    return 100 / *divisor;
}

namespace Zest
{
namespace
{

TEST(SEHCatcherTest, NamesFaultsByTheirClassicCodes)
{
    struct Case
    {
        int signal;
        int signalCode;
        uint32_t code;
        const char* name;
    } cases[] = {
        {SIGFPE, FPE_INTDIV, 0xC0000094, "Integer Divide by Zero"},
        {SIGFPE, FPE_FLTDIV, 0xC000008E, "Divide by Zero"},
        {SIGSEGV, SEGV_MAPERR, 0xC0000005, "Access Violation"},
        {SIGILL, ILL_ILLOPC, 0xC000001D, "Illegal Instruction"},
        {SIGBUS, BUS_ADRALN, 0x80000002, "Data Type Misalignment"},
        {SIGABRT, 0, 0xC0000409, nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(platform::exception_code(c.signal, c.signalCode), c.code) << c.signal;
        const char* name = SEHCatcher::ExceptionName(c.code);
        EXPECT_EQ(name ? std::string(name) : std::string("-"),
                  c.name ? std::string(c.name) : std::string("-"));
    }
    EXPECT_EQ(SEHCatcher::ExceptionName(0xE06D7363), nullptr);
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SEHCatcherTest, AFaultInAChildProcessWritesTheReport)
{
    const auto folder = std::filesystem::path(app_test::FreshFolder("crash"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (chdir(folder.c_str()) != 0)
            _exit(3);
        SEHCatcher::showWindow = false;
        // An application started earlier in this process may have installed it already.
        SEHCatcher::Install();
        volatile int zero = 0;
        seh_catcher_test_divide(&zero);
        _exit(5);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGFPE);

    const std::string report = ReadFile(folder / "crash.txt");
    const std::string first = "Exception: Integer Divide by Zero (code 0xc0000094) at address ";
    ASSERT_EQ(report.rfind(first, 0), 0u) << report;
    // The address in upper-case hex, then the thread.
    const size_t thread = report.find(" in thread ");
    ASSERT_NE(thread, std::string::npos);
    const std::string address = report.substr(first.size(), thread - first.size());
    EXPECT_GE(address.size(), 8u);
    EXPECT_EQ(address.find_first_not_of("0123456789ABCDEF"), std::string::npos) << address;
    const size_t module = report.find("\r\nModule: test_zest\r\nLogical Address: ");
    ASSERT_NE(module, std::string::npos) << report;
    const std::string logical = report.substr(module + 38, 13);
    EXPECT_EQ(logical[4], ':') << logical;
    EXPECT_EQ(logical.find_first_not_of("0123456789ABCDEF:"), std::string::npos) << logical;
    // The stack starts at the faulting function.
    const size_t stack = report.find("\r\n\r\n", module);
    ASSERT_NE(stack, std::string::npos);
    const std::string top = report.substr(stack + 4, report.find("\r\n", stack + 4) - stack - 4);
    EXPECT_NE(top.find(" test_zest seh_catcher_test_divide"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nRIP:"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nSystem Ver: Linux "), std::string::npos) << report;
    // Without an application there is no application information.
    EXPECT_EQ(report.find("Product: "), std::string::npos) << report;
}

class SEHCatcherAppTest : public app_test::AppFixture
{
protected:
    ~SEHCatcherAppTest() override { SEHCatcher::SetSubmitHost(""); }
};

TEST_F(SEHCatcherAppTest, TheReportCarriesTheApplicationAndLeavesTheClipboard)
{
    app_test::TestApp app(app_test::FreshFolder("crash_app"));
    app.productName = "Crashy";
    app.FakeWindows().set_clipboard_text("the player's own text");
    platform::CrashReport report;
    report.signal = SIGSEGV;
    report.exception_code = 0xC0000005;
    std::string title;
    const std::string text = SEHCatcher::BuildReport(report, &app, &title);
    EXPECT_EQ(
        text.rfind("Exception: Access Violation (code 0xc0000005) at address 00000000 in thread 0\r\n", 0),
        0u)
        << text;
    EXPECT_NE(text.find("\r\n\r\nProduct: Crashy\r\n"), std::string::npos) << text;
    EXPECT_EQ(title.rfind("Exception at ", 0), 0u);

    SEHCatcher::showWindow = false;
    SEHCatcher::HandleException(report);
    SEHCatcher::showWindow = true;
    EXPECT_EQ(app.FakeWindows().clipboard_text(), "the player's own text");
    EXPECT_TRUE(app.hiddenForCrash);
}

TEST_F(SEHCatcherAppTest, SendingIsOfferedOnlyWithAHostAndNeverWithoutAYes)
{
    app_test::TestApp app(app_test::FreshFolder("crash_offer"));
    platform::LoopbackServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}});

    SEHCatcher::ShowErrorWindow("Exception at 0001:00000010", "report text");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Fatal Error!");
    EXPECT_EQ(boxes.shown[0].buttons, platform::MessageButtons::ok);
    EXPECT_NE(boxes.shown[0].text.find("An unexpected error has occured!"), std::string::npos);

    EXPECT_FALSE(SEHCatcher::SetSubmitHost("127.0.0.1:" + std::to_string(server.port())));
    ASSERT_TRUE(SEHCatcher::SetSubmitHost("http://127.0.0.1:" + std::to_string(server.port())));
    // The default answer (closing the box) sends nothing.
    SEHCatcher::ShowErrorWindow("t", "report text");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].buttons, platform::MessageButtons::yes_no);
    EXPECT_EQ(platform::default_answer(boxes.shown[1]), platform::MessageAnswer::no);
    EXPECT_EQ(server.connections(), 0);

    boxes.answers = {platform::MessageAnswer::yes};
    SEHCatcher::ShowErrorWindow("t", "report text");
    EXPECT_EQ(server.connections(), 1);
    EXPECT_NE(server.request().find("name=\"errortext\"\r\n\r\nreport text\r\n"), std::string::npos);
}

} // namespace
} // namespace Zest
