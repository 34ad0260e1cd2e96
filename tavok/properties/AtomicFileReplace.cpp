/*
 * Replaces a file by way of a temporary sibling: the constructor clears the way, the caller writes
 * to the temporary path, and commit renames it over the target. Without a successful commit the
 * destructor deletes the temporary file.
 */
#include "tavok/properties/AtomicFileReplace.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace tavok::properties
{

AtomicFileReplace::AtomicFileReplace(std::string target) : target_(std::move(target)), temp_(target_ + ".tmp")
{
    std::error_code ignored;
    const fs::path folder = fs::path(target_).parent_path();
    if (!folder.empty())
        fs::create_directories(folder, ignored);
    fs::remove(temp_, ignored);
}

AtomicFileReplace::~AtomicFileReplace()
{
    if (!committed_)
    {
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }
}

bool AtomicFileReplace::commit(bool keep_backup)
{
    std::error_code error;
    // Fails here when the caller never wrote the temporary file, before the backup or target is
    // touched.
    if (!fs::is_regular_file(temp_, error))
        return false;
    if (keep_backup && fs::exists(target_, error))
    {
        // A copy, not a rename, so that the target exists at every moment.
        const std::string backup = target_ + ".bak";
        fs::remove(backup, error);
        fs::copy_file(target_, backup, fs::copy_options::overwrite_existing, error);
        if (!error)
            fs::permissions(backup, fs::perms::owner_write, fs::perm_options::add, error);
    }
    // This overwrites the error code, so a failed backup does not stop the replacement.
    fs::rename(temp_, target_, error);
    if (error)
        return false;
    committed_ = true;
    return true;
}

bool set_aside_damaged_file(const std::string& path)
{
    std::error_code error;
    if (!fs::exists(path, error))
        return false;
    // A rename replaces an earlier ".bad" file of the same path.
    fs::rename(path, path + ".bad", error);
    return !error;
}

} // namespace tavok::properties
