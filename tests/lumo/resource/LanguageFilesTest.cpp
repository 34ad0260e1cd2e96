/*
 * Checks language_local_file, which turns a data path and a language into the path of that
 * language's own file, or into an empty string when there is none. The files lie loose in a work
 * folder or are packed into an archive, and both must be found, even after an earlier miss.
 */
#include "lumo/resource/LanguageFiles.h"

#include "lumo/stream/PackedData.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

class LanguageFiles : public testing::Test
{
protected:
    paktest::FreshProcessPak pak_;
    paktest::WorkFolder work_;
};

TEST_F(LanguageFiles, TheLanguagesOwnFileIsChosenWhenOneExists)
{
    work_.Write("data/en/images/logo.png", "png");
    work_.Write("data/images/logo.png", "png");
    work_.Write("data/images/hero.png", "png");
    std::filesystem::create_directories(work_.root() / "data/en/images/folder.d");

    // A name without an extension matches logo.png and stays without one, but a given extension
    // must match, so logo.jpg finds nothing. Case and backslashes are normalised, and a folder
    // does not count as a file.
    const struct
    {
        const char* path;
        const char* chosen;
    } cases[] = {
        {"data/images/logo", "data/en/images/logo"},
        {"data/images/logo.png", "data/en/images/logo.png"},
        {"DATA\\Images\\LOGO", "data/en/images/logo"},
        {"data/images/logo.jpg", ""},
        {"data/images/hero", ""},
        {"data/images/folder.d", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language_local_file(c.path, "en"), c.chosen) << c.path;
    EXPECT_EQ(language_local_file("data/images/logo", "ru"), "");
}

TEST_F(LanguageFiles, AFileOnlyInAnArchiveCountsWhenItOpens)
{
    work_.Write("data/en/sounds/click.ogg", "ogg");
    lumotest::pack_data_folder(work_);

    // The loose file no longer matches, so the next result has to come from the archive.
    EXPECT_FALSE(file_matches("data/en/sounds/click.ogg"));
    EXPECT_EQ(language_local_file("data/sounds/click.ogg", "en"), "data/en/sounds/click.ogg");
    EXPECT_EQ(language_local_file("data/sounds/other.ogg", "en"), "");
}

// A miss is remembered per folder; a language folder made afterwards must still be seen.
TEST_F(LanguageFiles, AFolderMadeAfterAMissIsSeen)
{
    work_.Write("data/en/sounds/click.ogg", "ogg");
    lumotest::pack_data_folder(work_);
    // At this point data/en holds only sounds, so the lookup misses on a folder that does not
    // exist yet.
    EXPECT_EQ(language_local_file("data/images/logo.png", "en"), "");

    work_.Write("data/en/images/logo.png", "png");
    EXPECT_EQ(language_local_file("data/images/logo.png", "en"), "data/en/images/logo.png");
    EXPECT_EQ(language_local_file("data/sounds/click.ogg", "en"), "data/en/sounds/click.ogg");
}

} // namespace
} // namespace tavok::lumo
