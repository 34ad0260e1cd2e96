#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavok::sunvale
{

// Patch files found, by file name (lower case), each with the paths found for it in order.
using PatchMap = std::map<std::string, std::vector<std::string>>;

// The version the program takes patches up to.
inline constexpr const char* patch_version_limit = "1.76";

// "version/@ver" of a "version.dat" file; "99999" when it cannot be read, empty when the
// attribute is missing.
std::string read_pak_version(const std::string& path);
// The name, as stored, of the archive's "version.dat"; empty when it has none or is no archive.
std::string read_pak_version_file(const std::string& pak_path);
// Adds the archive's XML files, each by its name without the first folder.
void list_pak_patch_files(const std::string& pak_path, PatchMap& map);
// Adds the XML files below the folder, by their paths relative to the root; ".svn" folders
// are skipped.
void scan_patch_folder(const std::string& folder, const std::string& root, PatchMap& map);
// Adds the files of every patch folder of the quests folder whose version is within the limit.
void scan_quests_folder(const std::string& quests, PatchMap& map, const std::string& limit);

// The whole scan of the program folder: its xml folder, then the quest archives (registered
// with the pak file system), then the quest folders.
PatchMap scan_patches(const std::string& program_folder);
// Each name found more than once: the first path is the document, each further one, under
// "quests/", a patch merged into it when it is loaded. Returns the pairs registered.
std::vector<std::pair<std::string, std::string>> register_patches(const PatchMap& map);

} // namespace tavok::sunvale
