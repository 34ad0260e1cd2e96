/*
 * Fills a map from path to decoded picture on one side and empties it on the other, with one mutex
 * over both the map and the set of prepared names. A picture goes in through decode and put, and
 * take moves it out, so each can be collected once. The set is separate: marking a name prepared
 * neither checks nor changes the pictures.
 */
#include "sunvale/pests/DecodedBugImages.h"

#include "lumo/skin/SkinGlobals.h"
#include "tavok/fs/PathManager.h"
#include "tavok/log/LogChannel.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/pak/PakAccess.h"

namespace tavok::sunvale
{

namespace
{

std::unique_ptr<ImageLib::Image> read_picture(const std::string& path)
{
    // The resolved path is tried first, and the plain one only when it differs, so the same file
    // is not read twice.
    const std::string resolved = lumo::PathManager::instance().resolve_data_path(path, lumo::skin_language());
    std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(resolved, true);
    if (!picture && resolved != path)
        picture = ImageLib::LoadImageFile(path, true);
    return picture;
}

bool is_missing(const std::string& error)
{
    // Matched against the end of the error text, since the file's path may come before it.
    static const std::string missing = ": cannot be opened";
    return error.size() >= missing.size() &&
           error.compare(error.size() - missing.size(), missing.size(), missing) == 0;
}

} // namespace

DecodedBugImages::DecodedBugImages() = default;
DecodedBugImages::~DecodedBugImages() = default;

void DecodedBugImages::decode(const std::string& path)
{
    {
        // The lock covers only the lookup, so take need not wait for a file to be read. Two
        // decodes of one path may then both read it, and put keeps the first.
        const std::lock_guard lock(mutex_);
        if (pictures_.count(path) != 0)
            return;
    }
    std::unique_ptr<ImageLib::Image> picture = read_picture(path);
    if (!picture)
    {
        if (const std::string& error = ImageLib::GetLastError(); !error.empty() && !is_missing(error))
            default_error_log.line_named("pests")
                << "pest picture \"" << path << "\" cannot be read: " << error;
        return;
    }
    put(path, std::move(picture));
}

void DecodedBugImages::put(const std::string& path, std::unique_ptr<ImageLib::Image> picture)
{
    const std::lock_guard lock(mutex_);
    pictures_.emplace(path, std::move(picture));
}

std::unique_ptr<ImageLib::Image> DecodedBugImages::take(const std::string& path)
{
    const std::lock_guard lock(mutex_);
    const auto found = pictures_.find(path);
    if (found == pictures_.end())
        return nullptr;
    std::unique_ptr<ImageLib::Image> picture = std::move(found->second);
    pictures_.erase(found);
    return picture;
}

void DecodedBugImages::mark_prepared(const std::string& bug)
{
    const std::lock_guard lock(mutex_);
    prepared_.insert(bug);
}

bool DecodedBugImages::is_prepared(const std::string& bug) const
{
    const std::lock_guard lock(mutex_);
    return prepared_.count(bug) != 0;
}

} // namespace tavok::sunvale
