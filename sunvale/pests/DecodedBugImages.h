#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace ImageLib
{
class Image;
}

namespace tavok::sunvale
{

// Pest pictures decoded into memory by the loading thread, waiting for the main thread to make
// images of them. Everything is under the lock.
class DecodedBugImages
{
public:
    DecodedBugImages();
    ~DecodedBugImages();
    DecodedBugImages(const DecodedBugImages&) = delete;
    DecodedBugImages& operator=(const DecodedBugImages&) = delete;

    // Loading thread: reads the picture at the path (language-local first); a missing one is
    // left out, a damaged one logged with its file and fault.
    void decode(const std::string& path);
    // Keeps a decoded picture for the path; an earlier one stays.
    void put(const std::string& path, std::unique_ptr<ImageLib::Image> picture);
    // Main thread: the decoded picture, given away; none when it was not decoded.
    std::unique_ptr<ImageLib::Image> take(const std::string& path);
    // The pest kinds whose pictures were all decoded.
    void mark_prepared(const std::string& bug);
    bool is_prepared(const std::string& bug) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<ImageLib::Image>> pictures_;
    std::set<std::string> prepared_;
};

} // namespace tavok::sunvale
