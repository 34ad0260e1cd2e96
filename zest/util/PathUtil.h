#pragma once

#include <cstdint>
#include <string>

// Path, file and folder helpers. "\" and "/" are both accepted as separators; results use "/".
namespace Zest
{

// The path with every "\" turned into "/".
std::string ForwardSlashes(std::string path);

// The current working folder.
std::string GetCurDir();
// The path resolved against the current working folder.
std::string GetFullPath(const std::string& path);
// Resolves a relative path against a base folder, folding "." and ".." ("..\b\c.png" against
// "C:\x\y\" gives "C:/x/b/c.png"); a path that starts with a separator keeps only the base's
// drive; a path with a drive ("X:") is returned as it is.
std::string ResolvePath(const std::string& relative, const std::string& base);
// The part after the last separator; with withoutExtension also without its last ".suffix".
std::string GetFileName(const std::string& path, bool withoutExtension = false);
// The part before the last separator (with it when withSlash is set); empty without one.
std::string GetFileDir(const std::string& path, bool withSlash = false);
// Drops one final separator.
std::string RemoveTrailingSlash(const std::string& path);

// True when a search for the path finds anything: files, folders and wildcard patterns count.
bool FileExists(const std::string& path);
// Creates every folder along the path; folders that exist already are no error.
void MakeDirectories(const std::string& path);
// Deletes a folder with everything inside it; true when all of it was removed. Symbolic links
// inside are removed, never followed.
bool DeleteFolderTree(const std::string& folder);
// The last-write time of the first match for the path in seconds since 1970 (UTC); 0 when
// nothing matches.
int64_t GetFileDate(const std::string& path);

} // namespace Zest
