#pragma once

#include <string>

namespace tavok::properties
{

// Writes a file the player would miss without ever leaving it half written: the new contents
// go to a temporary file beside it ("<name>.tmp"), which replaces the old file in one rename
// once complete. A replacement that is never committed removes its temporary file.
class AtomicFileReplace
{
public:
    // Creates the target's missing folders and clears a stale temporary file.
    explicit AtomicFileReplace(std::string target);
    ~AtomicFileReplace();

    AtomicFileReplace(const AtomicFileReplace&) = delete;
    AtomicFileReplace& operator=(const AtomicFileReplace&) = delete;

    const std::string& target() const { return target_; }
    // Where the caller writes the new contents.
    const std::string& temp_path() const { return temp_; }

    // Puts the written temporary file in the target's place; with keep_backup the previous
    // contents are copied to "<name>.bak" first. False, with the old file untouched, when it fails.
    bool commit(bool keep_backup = false);

private:
    std::string target_;
    std::string temp_;
    bool committed_ = false;
};

// Moves a file that failed to load out of the way as "<name>.bad" so that it is neither read
// again nor lost; false when there was nothing to move or the rename failed.
bool set_aside_damaged_file(const std::string& path);

} // namespace tavok::properties
