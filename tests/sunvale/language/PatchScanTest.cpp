/*
 * Checks how patches for data files are found in quest folders and archives, and which of them
 * apply to the game's version. The fixture builds a small program folder on disk and makes it the
 * current directory, because the code under test is given relative paths. One test scans that tree
 * and registers what it finds; the others read version, language and publisher files from it
 * directly. Nearly every folder in the tree stands for one rule of acceptance or refusal.
 */
#include "sunvale/language/PatchScan.h"

#include "sunvale/language/LanguageFiles.h"
#include "tavok/properties/TempFiles.h"
#include "zest/pak/PakWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using namespace tavok::sunvale;

using tavok::test::write_file;

std::string version(const std::string& ver)
{
    return "<version ver=\"" + ver + "\"/>";
}

// A program folder with its data, quest folders of several versions and one quest archive; the
// test runs inside it, as the game runs in its own folder.
class PatchTreeTest : public testing::Test
{
protected:
    PatchTreeTest() : previous(fs::current_path())
    {
        // The test's name is part of the path, so tests running at the same time do not share a
        // tree. A tree left by an earlier run is removed before the new one is written.
        root =
            fs::path(testing::TempDir()) /
            ("sunvale_patches_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        write_file(root / "xml/locations/items.xml", "<root/>");
        write_file(root / "xml/language_id.xml", "<language lang=\"en\"/>");
        write_file(root / "xml/publisher.xml", "<path folder=\"Meadow\"/>");
        for (const auto& [folder, ver] :
             std::vector<std::pair<std::string, std::string>>{{"q2", version("1.75")},
                                                              {"q3", version("1.76")},
                                                              {"q4", version("1.77")},
                                                              {"q6", "<version/>"}})
        {
            write_file(root / "quests" / folder / "version.dat", ver);
            write_file(root / "quests" / folder / "xml/locations/items.xml", "<root/>");
        }
        write_file(root / "quests/q5/xml/locations/items.xml", "<root/>"); // no version.dat
        write_file(root / "quests/q2/.svn/items.xml", "<root/>");
        // Version 1.0 would be accepted, so only the folder's name can keep this one out.
        write_file(root / "quests/q8.svn/version.dat", version("1.0"));
        write_file(root / "quests/q8.svn/xml/locations/items.xml", "<root/>");
        write_file(root / "quests/q2/xml/only_here.xml", "<root/>");

        // The archive's entries carry the quests folder in their names.
        const fs::path staging = root.string() + "_pak";
        fs::remove_all(staging);
        write_file(staging / "quests/pa/version.dat", version("1.7"));
        write_file(staging / "quests/pa/xml/locations/items.xml", "<root/>");
        Zest::PakWriter writer;
        std::string error;
        EXPECT_TRUE(writer.AddTree(staging.string(), "quests", &error)) << error;
        EXPECT_TRUE(writer.Write((root / "quests/a.pak").string(), &error)) << error;
        fs::current_path(root);
    }
    // The current directory belongs to the whole process, so later tests would otherwise start
    // inside this tree.
    ~PatchTreeTest() override { fs::current_path(previous); }

    fs::path previous;
    fs::path root;
};

TEST_F(PatchTreeTest, ArchivesThenFoldersWithinTheVersionArePatchesOfTheDocument)
{
    const PatchMap map = scan_patches(root.string());
    const auto registered = register_patches(map);
    std::vector<std::string> patches;
    for (const auto& [target, patch] : registered)
    {
        EXPECT_EQ(target, "xml/locations/items.xml");
        patches.push_back(patch);
    }
    // The four are pa (1.7), q2 (1.75), q3 (1.76) and q6 (no number). Left out are q4 with 1.77,
    // q5 without a version file, and the .svn folders.
    ASSERT_EQ(patches.size(), 4u) << testing::PrintToString(patches);
    EXPECT_EQ(patches[0], "quests/pa/xml/locations/items.xml") << "archive patches come first";
    // Folder patches are searched for anywhere in the list, as the test fixes no order among them.
    EXPECT_NE(std::find(patches.begin(), patches.end(), "quests/q2/xml/locations/items.xml"), patches.end());
    EXPECT_NE(std::find(patches.begin(), patches.end(), "quests/q3/xml/locations/items.xml"), patches.end())
        << "a patch made for 1.76 itself is taken";
    EXPECT_NE(std::find(patches.begin(), patches.end(), "quests/q6/xml/locations/items.xml"), patches.end())
        << "a version file without its number is taken";
    // The scan lists a file even if it occurs once; registration is what passes over it. The key
    // is the name below the xml folder.
    ASSERT_EQ(map.count("only_here.xml"), 1u);
    EXPECT_EQ(map.at("only_here.xml").size(), 1u) << "a file in one patch only registers nothing";
}

TEST_F(PatchTreeTest, VersionFilesOfArchivesAndFolders)
{
    EXPECT_EQ(read_pak_version("quests/q2/version.dat"), "1.75");
    EXPECT_EQ(read_pak_version("quests/q6/version.dat"), "");
    // A missing version file reads as a number above the game's version, which refuses the folder.
    // That differs from q6, whose file exists without a number and reads as empty.
    EXPECT_EQ(read_pak_version("quests/q5/version.dat"), "99999");
    EXPECT_NE(read_pak_version_file("quests/a.pak"), "");
    EXPECT_EQ(read_pak_version_file("quests/missing.pak"), "");
    EXPECT_EQ(read_pak_version_file("xml/language_id.xml"), "") << "not an archive";
}

TEST_F(PatchTreeTest, LanguageAndPublisherAreReadFromTheDataFolder)
{
    EXPECT_EQ(read_language_id("xml"), "en");
    EXPECT_EQ(read_publisher_folder("xml"), "Meadow");
    EXPECT_EQ(read_language_id("nowhere"), "");
}

} // namespace
