/*
 * Checks three separate helpers: ratio reduction, a re-entrant lock and the application-data
 * folder settings. The folder settings outlive a single call, so each folder test sets the values
 * it relies on before reading them. The last test also installs a fake folder provider and has to
 * take it out again before it ends.
 */
#include "platform/files/SpecialFolders.h"
#include "zest/util/CriticalSectionLock.h"
#include "zest/util/Ratio.h"
#include "zest/util/SystemUtil.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

TEST(Ratio, ReducesByTheGreatestCommonDivisor)
{
    struct Case
    {
        int a, b, numerator, denominator;
    };
    // 800:600 divides by 200. A negative sign ends up in the numerator, and 0:0 comes back as it
    // is, without a division by zero.
    const Case cases[] = {
        {800, 600, 4, 3}, {1024, 768, 4, 3}, {1280, 720, 16, 9}, {7, 5, 7, 5},
        {-4, 6, -2, 3},   {4, -6, -2, 3},    {0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const Zest::Ratio ratio(c.a, c.b);
        EXPECT_EQ(ratio.mNumerator, c.numerator) << c.a << ":" << c.b;
        EXPECT_EQ(ratio.mDenominator, c.denominator) << c.a << ":" << c.b;
    }
    EXPECT_EQ(Zest::Ratio().mNumerator, 1);
    EXPECT_EQ(Zest::Ratio().mDenominator, 1);
}

TEST(CriticalSection, SerialisesThreadsAndMayBeReentered)
{
    Zest::CriticalSection section;
    // A plain int, so only the section keeps the increments apart. A lost one would leave the
    // total below 4 * 10000.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                {
                    Zest::CriticalSectionLock outer(section);
                    // A lock that its owner could not re-enter would hang here.
                    Zest::CriticalSectionLock inner(section); // the owner may enter again
                    ++counter;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 40000);
}

TEST(AppDataFolder, IsStoredWithOneFinalSlash)
{
    Zest::SetAppDataFolder("C:\\Users\\me\\AppData");
    EXPECT_EQ(Zest::GetAppDataFolder(), "C:/Users/me/AppData/");
    Zest::SetAppDataFolder("/home/me/.local/share/");
    EXPECT_EQ(Zest::GetAppDataFolder(), "/home/me/.local/share/");
}

TEST(AppDataFolder, UserFolderIsTheSpecialFolderWithTheSubFolderOnceKnown)
{
    platform::FakeSpecialFolders special;
    platform::set_special_folders(&special);
    Zest::SetAppDataSubFolder("\\Tavolabs07\\Sunvaletide\\");
    EXPECT_EQ(Zest::GetAppDataSubFolder(), "/Tavolabs07/Sunvaletide/");
    EXPECT_EQ(Zest::GetUserAppDataFolder(), "") << "no application-data folder yet";
    special.app_data = "/home/me/.local/share";
    // The empty answer above was not kept, so the folder is found as soon as the provider knows
    // it.
    EXPECT_EQ(Zest::GetUserAppDataFolder(), "/home/me/.local/share/Tavolabs07/Sunvaletide/");
    special.app_data = "/elsewhere";
    EXPECT_EQ(Zest::GetUserAppDataFolder(), "/home/me/.local/share/Tavolabs07/Sunvaletide/")
        << "kept for the run";
    Zest::SetAppDataSubFolder("/Other/");
    EXPECT_EQ(Zest::GetUserAppDataFolder(), "/elsewhere/Other/") << "a new sub-folder gives a new folder";
    // The fake lives on this test's stack, so the global pointer to it must not outlast the test.
    platform::set_special_folders(nullptr);
}

} // namespace
