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

} // namespace

int main(int argc, char** argv)
{
    // Every service runs headless in tests.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    const ProcessTempFolder temp;
    return RUN_ALL_TESTS();
}
