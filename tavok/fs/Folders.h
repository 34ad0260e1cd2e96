#pragma once

#include <string>
#include <string_view>

namespace tavok
{

class File;

// A path cut at its last separator ("/" or "\") and its name at the last ".".
struct PathParts
{
    std::string_view folder;    // without the final separator; empty when there is none
    std::string_view name;      // the stem
    std::string_view extension; // from the last "." on, dot included; empty when none
};

PathParts split_path(std::string_view path);

// The executable's full file name; empty when it cannot be obtained.
std::string get_module_file_name();
// The user's application-data folder, without a final "/"; empty when unknown.
std::string get_app_data_folder();
// The temporary folder, with its final "/".
std::string get_temp_path();

// Whether anything exists at the path, folders included.
bool file_exists(const std::string& path);
bool delete_file(const std::string& path);
// Creates the folders of the destination, then moves; fails when the destination exists.
bool move_file(const std::string& from, const std::string& to);
// Creates the folders of the destination, then copies.
bool copy_file(const std::string& from, const std::string& to, bool overwrite);
// Creates every missing folder of the path's folder part, level by level. What follows the
// last separator is a file name and is not created: pass a folder with a final separator.
bool create_directories(const std::string& path);
// Deletes a folder with everything below it, never following a symbolic link.
bool remove_directory_tree(const std::string& folder);

// Opens a diagnostic file (log, level file, dump) in the first folder that can take it: the
// name's own folder, the executable's folder, a new application-data subfolder named after the
// stem, the temporary folder, the current folder. Writing keeps the previous file as
// stem.prev.ext and falls back to unique names; reading looks only in the first candidate.
bool open_in_folders(File& file, const std::string& name, unsigned mode);

// The unique-name counter as six base-36 digits, such as "00002s" for 100.
std::string unique_counter_text(unsigned counter);

} // namespace tavok
