#pragma once

#include <string>

namespace platform
{

// Folder and file operations on paths. Each returns 0 or the errno of the failure.

// Whether anything (file, folder, or the target of a link) exists at the path.
bool path_exists(const std::string& path);
// Creates one folder; its parent must exist.
int make_directory(const std::string& path);
// Creates a folder and its missing parents with the given mode; an existing folder is fine.
int make_directories(const std::string& path, unsigned mode = 0755);
// The current working folder; empty when it cannot be obtained.
std::string current_folder();
// Deletes a file (or a symbolic link itself).
int remove_file(const std::string& path);
// Moves a file; fails with EEXIST when the destination exists.
int move_file(const std::string& from, const std::string& to);
// Copies a file's bytes; with overwrite false, fails with EEXIST when the destination exists.
int copy_file(const std::string& from, const std::string& to, bool overwrite);
// Deletes a folder and everything below it. Symbolic links are removed as links, never
// followed, so a link to a folder outside the tree leaves that folder untouched. Whatever
// cannot be deleted stays; the first failure's errno is returned.
int remove_tree(const std::string& path);

} // namespace platform
