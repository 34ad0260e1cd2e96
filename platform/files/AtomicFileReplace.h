#pragma once

#include <string>
#include <vector>

namespace platform
{

// Writes a file the player would miss without ever leaving it half written: the new contents go
// to a temporary file of its own beside the target (the target's name, a marker of the program's
// own and a unique ending, so that several copies of the program never share one), which is flushed to disk,
// renamed over the target, and the folder flushed after it. A replacement that is never committed removes its
// temporary file.
class AtomicFileReplace
{
public:
    // Creates the target's missing folders (with folder_mode) and the temporary file.
    explicit AtomicFileReplace(std::string target, unsigned folder_mode = 0755);
    ~AtomicFileReplace();

    AtomicFileReplace(const AtomicFileReplace&) = delete;
    AtomicFileReplace& operator=(const AtomicFileReplace&) = delete;

    const std::string& target() const { return target_; }
    // Where the caller writes the new contents; empty when no temporary file could be made.
    const std::string& temp_path() const { return temp_; }

    // Appends bytes to the temporary file; false when the write fails.
    bool write(const void* data, std::size_t size);

    // Puts the written temporary file in the target's place; with keep_backup the previous
    // contents are copied to "<name>.bak" first. False, with the old file untouched, when it fails.
    bool commit(bool keep_backup = false);

    // The errno of the first failure, 0 when none.
    int error() const { return error_; }

private:
    bool fail(int error);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

// Moves a file that failed to load out of the way so that it is neither read again nor lost: as
// "<name>.bad", or "<name>.bad.1", "<name>.bad.2" ... when older copies are there, which are kept.
// The name taken goes to aside when given. False when there was nothing to move or the rename failed.
bool set_aside_damaged_file(const std::string& path, std::string* aside = nullptr);

// Removes the temporary files of replacements that never finished (the run was killed) from the
// folder: the names of a target ending in one of the endings (or being one), followed by the
// program's marker and unique ending; the player's own copies of a file are never taken for them.
// Only for a folder no running replacement writes in. Returns how many were removed.
int remove_stale_replacements(const std::string& folder, const std::vector<std::string>& endings);

} // namespace platform
