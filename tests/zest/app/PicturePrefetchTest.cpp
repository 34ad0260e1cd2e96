/*
 * Tests a background picture decoder that is built from one function listing paths and one
 * decoding a path, and that gives results out through Take. The fake decoder needs no files and
 * derives a picture's width from its path, so a test can tell which picture it got. The cases
 * cover a single hand-over per path, exceptions from either function, and destruction while work
 * remains.
 */
#include "zest/app/PicturePrefetch.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Zest
{
namespace
{

// A picture as wide as the name is long; "broken" decodes to nothing, "throws" throws.
std::unique_ptr<ImageLib::Image> FakeDecode(const std::string& path)
{
    if (path.find("broken") != std::string::npos)
        return nullptr;
    if (path.find("throws") != std::string::npos)
        throw std::runtime_error("bad file");
    return std::make_unique<ImageLib::Image>(static_cast<int>(path.size()), 1);
}

PicturePrefetch::Lister Files(std::vector<std::string> files)
{
    return [files] { return files; };
}

TEST(PicturePrefetch, HandsEachDecodedPictureOverOnceAndNothingElse)
{
    PicturePrefetch prefetch(Files({"data/a", "data/Sub/bb", "data/broken"}), FakeDecode);

    struct Case
    {
        const char* path;
        int width; // 0: no picture
    };
    // The rows share one prefetch and run in order: the first takes data/a, whose six characters
    // make it 6 wide, so the second finds nothing.
    const Case cases[] = {
        {"data/a", 6},          {"data/a", 0}, // taken already
        {"DATA/SUB/BB", 11},                   // names compare without case
        {"data/broken", 0},                    // failed: its loader decodes it and reports
        {"data/not_listed", 0},                // never asked for
    };
    for (const Case& c : cases)
    {
        const std::unique_ptr<ImageLib::Image> picture = prefetch.Take(c.path);
        EXPECT_EQ(picture ? picture->GetWidth() : 0, c.width) << c.path;
    }
}

TEST(PicturePrefetch, AFaultInTheWorkerLeavesThatPictureOrTheListOut)
{
    // The throwing path sits between two good ones, so the last Take shows that the worker
    // outlives the exception.
    PicturePrefetch prefetch(Files({"data/first", "data/throws", "data/after"}), FakeDecode);
    EXPECT_NE(prefetch.Take("data/first"), nullptr);
    EXPECT_EQ(prefetch.Take("data/throws"), nullptr);
    EXPECT_NE(prefetch.Take("data/after"), nullptr);

    PicturePrefetch unlisted([]() -> std::vector<std::string> { throw std::runtime_error("no manifest"); },
                             FakeDecode);
    EXPECT_EQ(unlisted.Take("data/first"), nullptr);
}

TEST(PicturePrefetch, GoingAwayStopsAndJoinsTheWorker)
{
    // These stand outside the inner scope because the worker writes them by reference until the
    // prefetch is destroyed.
    std::atomic<int> decoded{0};
    std::atomic<bool> started{false};
    {
        // At a millisecond or more each, 10000 decodes need at least ten seconds, far longer than
        // this scope should live.
        PicturePrefetch prefetch(Files(std::vector<std::string>(10000, "data/many")),
                                 [&](const std::string& path)
                                 {
                                     started = true;
                                     ++decoded;
                                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                     return FakeDecode(path);
                                 });
        // Without this wait the destructor could run before any decode began, and stopping in
        // mid-list would go untested.
        while (!started)
        {
        }
    }
    const int at_end = decoded;
    EXPECT_LT(at_end, 10000) << "the worker stops between pictures";
    EXPECT_EQ(decoded, at_end) << "and no longer runs";
}

} // namespace
} // namespace Zest
