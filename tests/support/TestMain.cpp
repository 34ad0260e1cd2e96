#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>

namespace
{

// Several test programs (and other checkouts' runs of the same program) work at once on one
// machine: tests name their temporary folders after themselves, so each process gets a temporary
// folder of its own for them, removed with everything in it at the end.
class ProcessTempFolder
{
public:
    ProcessTempFolder()
    {
        std::random_device random;
        const std::string base = testing::TempDir();
        do
            path_ = std::filesystem::path(base) /
                    ("sunvale-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        while (!std::filesystem::create_directories(path_));
        setenv("TEST_TMPDIR", path_.c_str(), 1);
    }
    ~ProcessTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ProcessTempFolder(const ProcessTempFolder&) = delete;
    ProcessTempFolder& operator=(const ProcessTempFolder&) = delete;

private:
    std::filesystem::path path_;
};

// A library that ends the process itself (an X client whose server went away calls exit) would
// end a test program in the middle of a test with no failure printed: name the test.
bool g_tests_ended = false;

void tell_early_exit()
{
    if (g_tests_ended)
        return;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "\nThe test program exits before its tests ended, during %s.%s\n",
                 test != nullptr ? test->test_suite_name() : "(no test)",
                 test != nullptr ? test->name() : "");
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv)
{
    // Every service runs headless in tests.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    const ProcessTempFolder temp;
    std::atexit(&tell_early_exit);
    const int result = RUN_ALL_TESTS();
    g_tests_ended = true;
    return result;
}
