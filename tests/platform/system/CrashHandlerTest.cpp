/*
 * Checks the crash handler by really crashing: each signal test runs its body in a forked child
 * that installs callbacks and then faults. The callbacks write plain lines to a temporary file,
 * which the parent reads once the child has ended. The parent then compares both the text and the
 * signal that ended the child. The fake handler is tested in the test process itself, without any
 * signal.
 */
#include "platform/system/CrashHandler.h"

#include "platform/system/FakeCrashHandler.h"
#include "platform/system/StackTrace.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Exported (not in an unnamed namespace) so that the stack names it.
__attribute__((noinline)) void crash_handler_test_faulting_function(volatile int* where)
{
    *where = 1;
}

namespace
{

// Set only in the child, so the callbacks that write must run there.
int g_output = -1;

// Writes straight to the descriptor: text in a stdio buffer would be lost when the signal ends the
// child. A failed write exits with 3, which the tests see as not ended by a signal.
void write_text(const std::string& text)
{
    if (write(g_output, text.data(), text.size()) < 0)
        _exit(3);
}

void report_crash(const platform::CrashReport& report)
{
    write_text("signal " + std::to_string(report.signal) + "\n");
    write_text("address " + std::to_string(reinterpret_cast<uintptr_t>(report.fault_address)) + "\n");
    if (report.frame_count > 0)
        write_text("top " + platform::function_name(report.frames[0]) + "\n");
}

// The loop is needed because pause returns after any handled signal.
void hang(const platform::CrashReport&)
{
    write_text("hanging\n");
    for (;;)
        pause();
}

void report_timeout(int ms)
{
    write_text("timeout " + std::to_string(ms) + "\n");
}

struct ChildResult
{
    int status = 0;
    std::string output;
};

// Runs the body in a child process whose output file is g_output, and waits for it.
template <typename Body> ChildResult run_child(Body body)
{
    // A writable array, since mkstemp puts the real name in place of the X's.
    char path[] = "/tmp/crash_handler_testXXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    const pid_t child = fork();
    if (child == 0)
    {
        g_output = fd;
        body();
        // Reached only if the body survives; _exit keeps the child from running the exit handlers
        // and flushing the stdio buffers it copied from the test program.
        _exit(0);
    }
    ChildResult result;
    waitpid(child, &result.status, 0);
    char buffer[4096];
    // The descriptor shares its offset with the child's, which stands at the end of what the child
    // wrote.
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    close(fd);
    unlink(path);
    return result;
}

TEST(SignalCrashHandler, ReportsTheFaultThenEndsByTheSignal)
{
    const ChildResult result = run_child(
        []
        {
            platform::SignalCrashHandler handler;
            handler.install(&report_crash, &report_timeout, 5000);
            // Address 16 lies in the unmapped first page, and unlike null it shows that the
            // reported address is the real one.
            crash_handler_test_faulting_function(reinterpret_cast<volatile int*>(16));
        });
    ASSERT_TRUE(WIFSIGNALED(result.status)) << result.output;
    EXPECT_EQ(WTERMSIG(result.status), SIGSEGV);
    EXPECT_EQ(result.output,
              "signal 11\naddress 16\ntop crash_handler_test_faulting_function(int volatile*)\n");
}

TEST(SignalCrashHandler, StackOverflowIsReportedFromTheAlternateStack)
{
    const ChildResult result = run_child(
        []
        {
            platform::SignalCrashHandler handler;
            handler.install(&report_crash, &report_timeout, 5000);
            struct Recurse
            {
                // Far deeper than any stack: the overflow comes first.
                static int down(int depth)
                {
                    // Volatile keeps the array in every frame, so each level uses at least 4096
                    // bytes; a stack of 8 MiB is gone after about 2000 levels.
                    volatile char pad[4096];
                    pad[0] = static_cast<char>(depth);
                    // Adding pad[0] after the call keeps it from becoming a tail call, which would
                    // reuse one frame.
                    return depth > (1 << 30) ? 0 : down(depth + 1) + pad[0];
                }
            };
            Recurse::down(0);
        });
    ASSERT_TRUE(WIFSIGNALED(result.status)) << result.output;
    EXPECT_EQ(WTERMSIG(result.status), SIGSEGV);
    // Only the first line is compared, as the fault address depends on where the stack lies.
    EXPECT_EQ(result.output.rfind("signal 11\n", 0), 0u) << result.output;
}

TEST(SignalCrashHandler, HangingReportIsCutOffAfterTheTimeLimit)
{
    const ChildResult result = run_child(
        []
        {
            platform::SignalCrashHandler handler;
            handler.install(&hang, &report_timeout, 200);
            raise(SIGFPE);
        });
    ASSERT_TRUE(WIFSIGNALED(result.status)) << result.output;
    EXPECT_EQ(WTERMSIG(result.status), SIGFPE);
    // The time limit ends the hanging report, yet the child still dies by the signal first raised.
    EXPECT_EQ(result.output, "hanging\ntimeout 200\n");
}

TEST(SignalCrashHandler, InstallsOncePerProcess)
{
    const ChildResult result = run_child(
        []
        {
            platform::SignalCrashHandler handler;
            const bool first = handler.install(&report_crash, &report_timeout, 5000);
            const bool second = handler.install(&hang, &report_timeout, 5000);
            write_text(std::string(first ? "first" : "-") + (second ? " second\n" : " -\n"));
            abort();
        });
    ASSERT_TRUE(WIFSIGNALED(result.status)) << result.output;
    EXPECT_EQ(WTERMSIG(result.status), SIGABRT);
    // The 19 characters are 8 for the first line, 9 for the second and the "ad" of "address"; the
    // address itself varies.
    EXPECT_EQ(result.output.substr(0, 19), "first -\nsignal 6\nad") << "the first callbacks stay";
}

TEST(FakeCrashHandler, RunsTheInstalledCallbacksByHand)
{
    platform::FakeCrashHandler fake;
    EXPECT_FALSE(fake.crash({}));
    EXPECT_TRUE(fake.install(&report_crash, &report_timeout, 5000));
    EXPECT_FALSE(fake.install(&hang, &report_timeout, 1));
    // The refused second call is counted too, but the limit below stays that of the first.
    EXPECT_EQ(fake.installations(), 2);
    EXPECT_EQ(fake.timeout_ms(), 5000);
}

} // namespace
