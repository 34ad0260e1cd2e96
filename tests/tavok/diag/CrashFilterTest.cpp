/*
 * Checks that a crash leaves a call stack in the process log and that the filter is installed once
 * per process. The first test crashes a forked child for real and reads the log from the parent;
 * the second drives the timeout path through a fake handler. Since the child installs the filter
 * in its own copy of memory, the parent still counts as not installed for the second test.
 */
#include "tavok/diag/CrashFilter.h"

#include "platform/system/CrashHandler.h"
#include "platform/system/FakeCrashHandler.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Exported, so that the call stack names it.
__attribute__((noinline)) void crash_filter_test_faulting_function(volatile int* where)
{
    *where = 1;
}

namespace
{

std::string read_file(const std::string& path)
{
    // A file that cannot be opened yields an empty string, so the searches below fail instead of
    // the reading.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process log: the test programs give each process a file of its own (a forked child
// writes to it too).
std::string log_text()
{
    return read_file(tavok::global_log()->buffer().file_name());
}

TEST(CrashFilter, CrashWritesTheCallStackToTheLogAndEndsTheProcess)
{
    const pid_t child = fork();
    if (child == 0)
    {
        tavok::install_crash_filter();
        // Address 16 lies in the unmapped first page, so the write faults.
        crash_filter_test_faulting_function(reinterpret_cast<volatile int*>(16));
        // Reached only if the write did not fault. The parent then sees a normal exit and fails at
        // WIFSIGNALED.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Must hold before WTERMSIG is used, which has a meaning only for a child ended by a signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::string log = log_text();
    // The faulting function has to follow the heading directly, with no frames of the signal
    // handling before it.
    const size_t stack = log.find("\nCallStack:\n\ncrash_filter_test_faulting_function(int volatile*);\n");
    ASSERT_NE(stack, std::string::npos) << log;
    EXPECT_NE(log.find("\nmain();\n", stack), std::string::npos) << "the walk goes out to main\n" << log;
}

TEST(CrashFilter, TimeoutLineAndSingleInstallation)
{
    platform::FakeCrashHandler fake;
    // The fake goes in before the filter is installed, so that the installation reaches it and not
    // the real handler.
    platform::set_crash_handler(&fake);
    const bool first = tavok::install_crash_filter();
    const bool second = tavok::install_crash_filter();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(fake.timeout_ms(), 5000);
    fake.time_out();
    platform::set_crash_handler(nullptr);

    const std::string log = read_file(tavok::global_log()->buffer().opened_path());
    EXPECT_NE(log.find("\nCallStack - log timeout error ( 5000 ms )\n"), std::string::npos) << log;
}

} // namespace
