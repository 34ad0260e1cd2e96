/*
 * Takes a lock called GameMutex inside newly emptied temporary folders and checks that the
 * outcomes stay distinct: acquired, held by another holder, or failed with a reason.
 */
#include "platform/system/InstanceLock.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

// Wipes what an earlier run left under this name, so a stale lock file cannot decide the result.
std::string Fresh(const std::string& name)
{
    const auto dir = std::filesystem::path(testing::TempDir()) / ("sunvale_lock_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(InstanceLock, AnotherHolderIsToldApartFromAFailure)
{
    const std::string dir = Fresh("holder");
    platform::InstanceLock first("GameMutex", dir);
    ASSERT_TRUE(first.acquired());
    EXPECT_TRUE(first.error().empty());

    // The first lock is still alive here, so exclusion must hold even between two objects of one
    // process.
    platform::InstanceLock second("GameMutex", dir);
    EXPECT_FALSE(second.acquired());
    EXPECT_TRUE(second.held_elsewhere());
    EXPECT_TRUE(second.error().empty());
}

TEST(InstanceLock, AFolderThatCannotHoldTheLockSaysWhy)
{
    const std::string dir = Fresh("broken");
    {
        std::ofstream(dir + "/file") << "x";
    }
    // Nothing creates the link's target, so it dangles. The link sits at the lock's file name,
    // which is the lock name in lower case plus .lock.
    std::filesystem::create_symlink(dir + "/elsewhere", dir + "/gamemutex.lock");
    struct Case
    {
        const char* what;
        std::string folder;
    };
    const Case cases[] = {
        {"a file where the folder should be", dir + "/file/run"},
        {"a missing parent folder", dir + "/no/such/run"},
        {"a link at the lock's place", dir},
    };
    for (const Case& c : cases)
    {
        platform::InstanceLock lock("GameMutex", c.folder);
        EXPECT_FALSE(lock.acquired()) << c.what;
        EXPECT_FALSE(lock.held_elsewhere()) << c.what;
        EXPECT_NE(lock.error().find(c.folder), std::string::npos) << c.what << ": " << lock.error();
    }
}

} // namespace
