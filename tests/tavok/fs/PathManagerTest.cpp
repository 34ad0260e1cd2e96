/*
 * Checks where user files and resources are placed, given the executable's path, the user's
 * application data folder and a product postfix. The fixture supplies both places through fakes,
 * so the expected paths lie in a scratch folder. A manager works out its paths on first use and
 * keeps them, so the fakes and the postfix must be set before the first query; tests that vary
 * these inputs create a new manager each time.
 */
#include "tavok/fs/PathManager.h"

#include "platform/files/SpecialFolders.h"
#include "platform/system/Process.h"
#include "tavok/log/LogTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using tavok::lumo::PathManager;

class PathManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        process.executable = folder.path("bin/game");
        folders.app_data = folder.path("share");
        platform::set_process(&process);
        platform::set_special_folders(&folders);
    }
    // The global hooks point at members of this fixture and must not outlive them.
    void TearDown() override
    {
        platform::set_process(nullptr);
        platform::set_special_folders(nullptr);
    }

    ScratchFolder folder;
    platform::FakeProcess process;
    platform::FakeSpecialFolders folders;
    PathManager paths;
};

// Without a postfix there is no product folder, and user files go to bin. With one, the folder is
// created below share. A postfix set after the first query changes what postfix() returns but not
// the paths.
TEST_F(PathManagerTest, UserFilesGoBesideTheExecutableUntilThereIsAProductFolder)
{
    EXPECT_EQ(paths.user_file("x.cfg.xml"), folder.path("bin/x.cfg.xml"));

    PathManager with_postfix;
    with_postfix.set_postfix("Tavolabs07/Sunvaletide/larkhollow/");
    EXPECT_EQ(with_postfix.product_path(), folder.path("share/Tavolabs07/Sunvaletide/larkhollow/"));
    EXPECT_EQ(with_postfix.user_file("x.cfg.xml"),
              folder.path("share/Tavolabs07/Sunvaletide/larkhollow/x.cfg.xml"));
    EXPECT_TRUE(std::filesystem::is_directory(with_postfix.product_path()));
    EXPECT_EQ(with_postfix.user_path(), folder.path("share/"));
    EXPECT_EQ(with_postfix.process_path(), folder.path("bin/"));

    with_postfix.set_postfix("Other/Product");
    EXPECT_EQ(with_postfix.postfix(), "Other/Product");
    EXPECT_EQ(with_postfix.product_path(), folder.path("share/Tavolabs07/Sunvaletide/larkhollow/"))
        << "the paths are computed once";
}

// Backslashes in the postfix become slashes in the product path, while the log shows the postfix
// as it was given.
TEST_F(PathManagerTest, TheComputedPathsAreLogged)
{
    paths.set_postfix("Company\\Product\\Publisher");
    EXPECT_EQ(paths.product_path(), folder.path("share/Company/Product/Publisher/"));
    const std::string log = global_log_text();
    EXPECT_NE(log.find("[LumoWrapper.PathManager] Postfix: Company\\Product\\Publisher\n"
                       "[LumoWrapper.PathManager] Process path: " +
                       folder.path("bin/") + "\n"),
              std::string::npos);
    EXPECT_NE(log.find("System's product path: " + folder.path("share/Company/Product/Publisher/") + "\n"),
              std::string::npos);
}

// Absolute postfixes and those that climb above the share folder leave the product path empty, and
// user files fall back to the executable's folder. "Company/../../etc" first returns to share and
// then leaves it.
TEST_F(PathManagerTest, APostfixThatLeavesTheUsersFolderIsRefused)
{
    for (const char* postfix : {"Company/../../etc", "/etc/Company", ".."})
    {
        PathManager refused;
        refused.set_postfix(postfix);
        EXPECT_EQ(refused.product_path(), "") << postfix;
        EXPECT_EQ(refused.user_file("x.xml"), folder.path("bin/x.xml")) << postfix;
    }
}

// Everything up to and including the data folder is replaced by data/ and the language, and the
// rest is put in small letters with forward slashes. The "Data" inside "MyData" must not be taken
// for that folder. A path without a data folder comes back unchanged.
TEST_F(PathManagerTest, ResourcePathsMapOntoTheLanguagesDataFolder)
{
    const struct
    {
        const char* executable;
        const char* resource;
        const char* language;
        const char* mapped;
    } cases[] = {
        {"/opt/game", "Data/Images/Hero.png", "en", "data/en/images/hero.png"},
        {"/opt/game", "DATA\\sounds\\a.ogg", "ru", "data/ru/sounds/a.ogg"},
        {"C:\\Games\\MyData\\game.exe", "C:\\Games\\MyData\\data\\x.png", "en", "data/en/x.png"},
        {"/opt/data/game", "images/data/x.png", "en", "data/en/x.png"},
        {"/opt/game", "images/hero.png", "en", "images/hero.png"},
    };
    for (const auto& c : cases)
    {
        // The executable must be set before the manager is first used, hence a new manager for
        // each row.
        process.executable = c.executable;
        PathManager mapping;
        EXPECT_EQ(mapping.resolve_data_path(c.resource, c.language), c.mapped) << c.resource;
    }
}

// The closing slash of the root is dropped. Below it the resource's data/ prefix is left out and
// no language is added. A file that exists is returned in the spelling found on disk; a missing
// one keeps the spelling of the request.
TEST_F(PathManagerTest, ADataRootReplacesTheLanguageFolderAndIsFoundInAnyCase)
{
    folder.write("Media/EN/Images/Hero.png", "png");
    paths.set_data_root(folder.path("Media/EN") + "/");
    EXPECT_EQ(paths.data_root(), folder.path("Media/EN"));
    EXPECT_EQ(paths.resolve_data_path("data/images/hero.png", "en"), folder.path("Media/EN/Images/Hero.png"));
    EXPECT_EQ(paths.resolve_data_path("data/images/none.png", "en"),
              folder.path("Media/EN") + "/images/none.png");
}

} // namespace
