/*
 * Follows a crash through SEHCatcher: a signal becomes an exception code and a name, BuildReport
 * turns the crash into text, HandleException writes it to crash.txt and the clipboard, and
 * ShowErrorWindow shows it and may offer to send it. One test really faults, in a forked child;
 * others hand in a CrashReport filled in by hand. SEHCatcher keeps its settings in static members
 * and its files are found through the current folder, so the fixtures put both back when a test
 * ends.
 */
#include "zest/crash/SEHCatcher.h"

#include "platform/net/LoopbackServer.h"
#include "platform/system/CrashHandler.h"
#include "platform/system/ModuleAddress.h"
#include "zest/app/AppTestSupport.h"
#include "zest/util/StringUtil.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Exported, so that the report's stack names it; the division is meant to fault.
__attribute__((noinline, no_sanitize("undefined"))) int seh_catcher_test_divide(volatile int* divisor)
{
    // The volatile read keeps the compiler from working the division out in advance. The function
    // is not inlined, so it has a stack frame of its own, and the sanitizer is kept out so that
    // the processor raises the fault.
    return 100 / *divisor;
}

namespace Zest
{
namespace
{

// The signal alone does not settle the code: SIGFPE gives 0xC0000094 for an integer division and
// 0xC000008E for a floating-point one. Codes without a name return null, which is turned into "-"
// before comparing, since a std::string must not be built from a null pointer.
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

// Opened as binary so that the report's \r\n line ends survive. A file that cannot be opened gives
// an empty string, which then fails the caller's check.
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
    // The fault has to end the process, so a child takes it. The folder change and the settings
    // made there stay in the child's own copy and do not reach the test program.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child leaves through _exit, which skips exit handlers and the flushing of buffers
        // copied from the parent. Status 3 means the folder change failed, 5 that the division did
        // not fault; the parent prints the status.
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
    // After writing the report the handler must still let the signal kill the process, so that the
    // parent sees a crash and not a normal exit.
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
    // 38 is the length of the text searched for above, from its first \r\n to the space after
    // "Logical Address:". The 13 characters are four hex digits, a colon and eight hex digits.
    const std::string logical = report.substr(module + 38, 13);
    EXPECT_EQ(logical[4], ':') << logical;
    EXPECT_EQ(logical.find_first_not_of("0123456789ABCDEF:"), std::string::npos) << logical;
    // The stack starts at the faulting function.
    const size_t stack = report.find("\r\n\r\n", module);
    ASSERT_NE(stack, std::string::npos);
    // The first line after the blank one; the 4 skips the two line ends that make up the blank
    // line.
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
    // The host is static in SEHCatcher and would outlive the test, changing which buttons later
    // error windows show.
    ~SEHCatcherAppTest() override { SEHCatcher::SetSubmitHost(""); }
};

// The crash sequence run in a folder of its own, where it writes "crash.txt".
class SEHCatcherSequenceTest : public SEHCatcherAppTest
{
protected:
    SEHCatcherSequenceTest()
        : folder(app_test::FreshFolder("crash_sequence")), previous(std::filesystem::current_path())
    {
        // Comes after previous has been stored by the initialisers. crash.txt and game.map are
        // looked up in the current folder, so each test sees only its own.
        std::filesystem::current_path(folder);
        SEHCatcher::showWindow = false;
    }
    ~SEHCatcherSequenceTest() override
    {
        SEHCatcher::showWindow = true;
        std::filesystem::current_path(previous);
    }

    // A fault in seh_catcher_test_divide, with the stack of that one frame.
    platform::CrashReport FaultInDivide()
    {
        // The function's own address stands in for the fault, so the report resolves to a known
        // symbol without anything really faulting.
        fault = reinterpret_cast<const void*>(&seh_catcher_test_divide);
        platform::CrashReport report;
        report.signal = SIGFPE;
        report.exception_code = 0xC0000094;
        report.fault_code = fault;
        // Points into the fixture, so the report can be used only as long as the fixture lives.
        report.frames = &fault;
        report.frame_count = 1;
        return report;
    }

    // The section:offset pair the report shows for an address, and the pair moved back by some bytes.
    static std::string Pair(const void* address, int back = 0)
    {
        platform::LogicalAddress where;
        EXPECT_TRUE(platform::logical_address(address, &where));
        // Uses the same digits as the report, so the result can be searched for in it. A negative
        // back gives a later address: Pair(fault, -2) lies two bytes after the fault.
        return FormatString("%04X:%08lX", where.section, static_cast<unsigned long>(where.offset - back));
    }

    const std::string folder;
    const std::filesystem::path previous;
    const void* fault = nullptr;
};

TEST_F(SEHCatcherSequenceTest, TheReportCarriesTheApplicationAndGoesToTheClipboardUnlessADemoPlays)
{
    app_test::TestApp app(app_test::FreshFolder("crash_app"));
    app.productName = "Crashy";
    platform::CrashReport report;
    report.signal = SIGSEGV;
    report.exception_code = 0xC0000005;
    std::string title;
    // No fault address or thread is set, which is why the first line expects 00000000 and 0.
    const std::string text = SEHCatcher::BuildReport(report, &app, &title);
    EXPECT_EQ(
        text.rfind("Exception: Access Violation (code 0xc0000005) at address 00000000 in thread 0\r\n", 0),
        0u)
        << text;
    EXPECT_NE(text.find("\r\n\r\nProduct: Crashy\r\n"), std::string::npos) << text;
    EXPECT_EQ(title.rfind("Exception at ", 0), 0u);

    for (const bool playing : {false, true})
    {
        SCOPED_TRACE(playing ? "playing a demo" : "playing live");
        // Set again on each pass, because the pass without a demo replaces it with the report.
        app.FakeWindows().set_clipboard_text("the player's own text");
        app.playing = playing;
        SEHCatcher::HandleException(report);
        EXPECT_EQ(app.FakeWindows().clipboard_text(), playing ? "the player's own text" : text);
        // The file is written in both passes; only the clipboard depends on the playback.
        EXPECT_EQ(ReadFile("crash.txt"), text + "\n");
        EXPECT_TRUE(app.hiddenForCrash);
        EXPECT_FALSE(app.playing) << "the crash ends the playback";
    }
}

TEST_F(SEHCatcherSequenceTest, AMapFileNamesTheReportsAddresses)
{
    app_test::TestApp app(app_test::FreshFolder("crash_map_app"));
    app.FakeWindows().set_clipboard_text("");
    const platform::CrashReport report = FaultInDivide();
    // The function starts 4 bytes before the fault; its line 57 two bytes before it.
    const std::string symbol = Pair(fault, 4);
    const std::string line = Pair(fault, 2);
    std::ofstream("game.map", std::ios::binary)
        << " Sunvale\r\n\r\n Address         Publics by Value              Rva+Base       Lib:Object\r\n\r\n"
        << " " << symbol << "       _Z13divide_by_anyPVi           00401010 f   crash.obj\r\n"
        << "\r\nLine numbers for .\\Release\\crash.obj(d:\\src\\crash.cpp) segment .text\r\n\r\n"
        << "    56 " << symbol << "    57 " << line << "    58 " << Pair(fault, -2) << "    59 "
        << Pair(fault, -8) << "\r\n";

    SEHCatcher::HandleException(report);
    // The mangled name from the map, _Z13divide_by_anyPVi, is expected in its readable form,
    // followed by the source line.
    const std::string resolved = "divide_by_any(int volatile*)+0x4\r\n    d:\\src\\crash.cpp line 57 +0x2";
    const std::string written = ReadFile("crash.txt");
    EXPECT_NE(written.find("Logical Address: " + resolved + "\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find(" " + resolved + " test_zest seh_catcher_test_divide"), std::string::npos)
        << written;
    // The address occurs under "Logical Address" and again in the stack, and both must be replaced
    // in the file.
    EXPECT_EQ(written.find(Pair(fault)), std::string::npos) << written;
    const std::string copied = app.FakeWindows().clipboard_text();
    EXPECT_NE(copied.find("Logical Address: " + Pair(fault) + "\r\n"), std::string::npos)
        << "the clipboard has the report as built: " << copied;
}

TEST_F(SEHCatcherSequenceTest, WithoutAUsableMapFileTheAddressesStayAndTheFaultIsLogged)
{
    const platform::CrashReport report = FaultInDivide();
    const std::string pair = Pair(fault);
    // A null logged means that nothing about the map file may appear on stderr: a missing or
    // unmatched map is an ordinary case, one without any symbol is reported.
    const struct
    {
        const char* name;
        std::function<void()> make;
        const char* logged;
    } cases[] = {
        {"no map file", [] {}, nullptr},
        {"a folder named like one", [] { std::filesystem::create_directory("game.map"); }, nullptr},
        {"binary bytes",
         [] { std::ofstream("game.map", std::ios::binary) << std::string("\0\x01\xff:\n\x80", 6); },
         "\"game.map\": the file names no symbol"},
        {"a symbol of another section",
         [&] { std::ofstream("game.map") << " 00FF:00000000       _Z5otherv   00401010 f   a.obj\n"; },
         nullptr},
        {"a symbol whose name is the pair itself, in ever longer forms",
         [&] {
             std::ofstream("game.map")
                 << " " << Pair(fault, 4) << "       x" << pair << " 00401010 f a.obj\n";
         },
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // remove_all, because one of the cases leaves a folder under this name and not a file.
        std::filesystem::remove_all("game.map");
        c.make();
        testing::internal::CaptureStderr();
        SEHCatcher::HandleException(report);
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string written = ReadFile("crash.txt");
        // Only this case has a symbol that covers the fault. Its name contains the very pair being
        // replaced, so a replacement that searched its own output again would keep finding it; the
        // expected text has the name once, with +0x4.
        if (std::string(c.name).rfind("a symbol whose", 0) == 0)
            EXPECT_NE(written.find("Logical Address: x" + pair + "+0x4\r\n"), std::string::npos)
                << "named once: " << written;
        else
            EXPECT_NE(written.find("Logical Address: " + pair + "\r\n"), std::string::npos) << written;
        if (c.logged != nullptr)
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("map file"), std::string::npos) << log;
    }
}

TEST_F(SEHCatcherAppTest, SendingIsOfferedOnlyWithAHostAndNeverWithoutAYes)
{
    app_test::TestApp app(app_test::FreshFolder("crash_offer"));
    platform::LoopbackServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}});

    // Without a host there is nowhere to send the report, so the box has just an OK button.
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
    // Offering alone must not open a connection; only the explicit yes below may do so.
    EXPECT_EQ(server.connections(), 0);

    boxes.answers = {platform::MessageAnswer::yes};
    SEHCatcher::ShowErrorWindow("t", "report text");
    EXPECT_EQ(server.connections(), 1);
    EXPECT_NE(server.request().find("name=\"errortext\"\r\n\r\nreport text\r\n"), std::string::npos);
}

} // namespace
} // namespace Zest
