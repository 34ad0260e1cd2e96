/*
 * Writes one file into a scratch folder and looks its path up in another letter case, expecting
 * the spelling on disk back; an exact folder path comes back unchanged, its trailing slash
 * included.
 */
#include "platform/PathCase.h"

#include "platform/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{

TEST(PathCase, FindsTheSpellingOnDisk)
{
    ScratchFolder folder;
    folder.write("Data/EN/Images/Hero.png", "png");
    EXPECT_EQ(platform::find_path_any_case(folder.path("data/en/images/hero.png")),
              folder.path("Data/EN/Images/Hero.png"));
    EXPECT_EQ(platform::find_path_any_case(folder.path("Data/EN/Images/")), folder.path("Data/EN/Images/"));
    EXPECT_EQ(platform::find_path_any_case(folder.path("data/de/images/hero.png")), "");
    EXPECT_EQ(platform::find_path_any_case(""), "");
}

} // namespace
