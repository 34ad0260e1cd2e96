/*
 * Follows a pest's pictures from PNG files to finished images. The fixture's constructor writes
 * the weevil's files first, as both tests read them from disk. One test pushes the loading screen,
 * whose worker calls prepare, and steps it until its holder is empty while the main thread keeps
 * asking is_loaded. The other calls the decoded store directly, with no screen or thread, to see
 * what it does with bad files.
 */
#include "../menus/LoadingFixture.h"
#include "sunvale/pests/BugAnimationLibrary.h"
#include "sunvale/pests/BugAnimationSelecter.h"
#include "sunvale/pests/DecodedBugImages.h"
#include "zest/graphics/Image.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using namespace menu_app_test;
using namespace tavok::sunvale;

// The bug loading screen's thread decodes a pest's pictures; the main thread makes the images.
class PestLoadingThreadTest : public LoadingFixture
{
protected:
    PestLoadingThreadTest()
    {
        make_world("");
        // Four kinds times five directions give 20 files. No left-hand direction is written, so
        // the library must get those from the right-hand ones.
        for (const char* kind : {"move", "stand", "eat", "hit"})
            for (const char* direction : {"up", "right_up", "right", "right_down", "down"})
                png(std::string("data/bugs/weevil/") + kind + "/" + direction + ".png", 30, 20,
                    argb(255, 90, 60, 20));
    }

    bool run_to_end()
    {
        return step_until(
            [this]
            {
                // The main thread asks while the worker decodes.
                library->is_loaded("weevil");
                return !bugs_loading_screen_holder().get();
            });
    }

    std::shared_ptr<BugAnimationLibrary> library = std::make_shared<BugAnimationLibrary>();
};

TEST_F(PestLoadingThreadTest, TheWorkerDecodesAndTheMainThreadMakesTheImages)
{
    EXPECT_FALSE(library->is_loaded("weevil"));
    // The callback captures this copy, so the library stays alive for as long as the callback
    // does, whatever happens to the fixture's own pointer.
    const std::shared_ptr<BugAnimationLibrary> shared = library;
    push_bugs_loading_screen(*session, {"weevil"},
                             [shared](const std::string& kind, ResourceManager&) { shared->prepare(kind); });
    ASSERT_TRUE(run_to_end());
    EXPECT_TRUE(library->is_loaded("weevil"));

    const BugAnimationSelecter::Images& images = library->selecter("move").images("weevil", "weevil");
    // Five drawn directions plus three mirrored ones make the eight entries.
    ASSERT_EQ(images.size(), 8u);
    for (Zest::Image* image : images)
    {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 30);
    }
    // Left takes the right picture, drawn mirrored.
    EXPECT_EQ(images[0], images[1]);
    // Taken once: the decoded store gave its pictures away.
    EXPECT_FALSE(library->decoded().take("data/bugs/weevil/move/right"));
}

TEST_F(PestLoadingThreadTest, ADamagedPictureIsLeftOutAndAMissingOneIsNoFault)
{
    // The temporary stream closes at the end of this statement, so the broken bytes are on disk
    // before decode opens the file.
    std::ofstream("data/bugs/weevil/move/up.png", std::ios::binary) << "\x89PNG broken";
    DecodedBugImages decoded;
    decoded.decode("data/bugs/weevil/move/up");
    decoded.decode("data/bugs/weevil/move/nowhere");
    decoded.decode("data/bugs/weevil/move/down");
    EXPECT_FALSE(decoded.take("data/bugs/weevil/move/up"));
    EXPECT_FALSE(decoded.take("data/bugs/weevil/move/nowhere"));
    EXPECT_TRUE(decoded.take("data/bugs/weevil/move/down"));
}

} // namespace
