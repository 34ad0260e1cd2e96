#include "tavok/fs/OpenMode.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogFileNames.h"
#include "tavok/log/LogStream.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace
{

// CTest runs every test in a process of its own, many at once: beside the executable they
// would all write one log file, and each start moves the previous one aside. A test that
// reads back what it logged needs a file of its own process.
class PrivateLog : public testing::Environment
{
public:
    void SetUp() override
    {
        std::random_device random;
        do
            folder_ = std::filesystem::path(testing::TempDir()) / ("sunvale-log-" + std::to_string(random()));
        while (!std::filesystem::create_directories(folder_));
        const std::string name = (folder_ / tavok::log_file_name()).string();
        tavok::global_log()->buffer().open(name.c_str(), tavok::open_mode::out | tavok::open_mode::trunc);
    }

    void TearDown() override
    {
        // The open file stays writable until the process ends.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

const testing::Environment* const registered = testing::AddGlobalTestEnvironment(new PrivateLog);

} // namespace
