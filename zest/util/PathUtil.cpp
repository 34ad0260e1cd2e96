/*
 * Handles paths as plain text and turns to the platform layer for the current folder, searches,
 * creation and deletion. Paths pass through ForwardSlashes before they are resolved, created or
 * deleted, so those steps look for "/" alone, while the name and folder splitters take raw input
 * and accept both separators. Nothing is cached: GetFullPath depends on the current folder at the
 * moment of the call.
 */
#include "zest/util/PathUtil.h"

#include "platform/files/FileSearch.h"
#include "platform/files/FileSystem.h"

#include <algorithm>

namespace Zest
{
namespace
{

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("\\/");
}

} // namespace

std::string ForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string GetCurDir()
{
    return platform::current_folder();
}

std::string GetFullPath(const std::string& path)
{
    return ResolvePath(path, GetCurDir());
}

// Moves the components of rest one by one into base, which is empty or ends with "/". The text
// after the last separator is appended untouched. For "..\b\c.png" against "C:\x\y\", base goes
// "/x/y/", "/x/", "/x/b/" and rest ends as "c.png".
std::string ResolvePath(const std::string& relative, const std::string& baseFolder)
{
    if (relative.size() >= 2 && relative[1] == ':')
        return ForwardSlashes(relative);

    std::string drive;
    std::string base = ForwardSlashes(baseFolder);
    if (base.size() >= 2 && base[1] == ':')
    {
        drive = base.substr(0, 2);
        base.erase(0, 2);
    }
    if (!base.empty() && base.back() != '/')
        base += '/';

    std::string rest = ForwardSlashes(relative);
    // Once ".." has used up a relative base there is nothing left to fold into, so the rest stays
    // as written: "../../c" against "x" gives "../c".
    while (!base.empty())
    {
        const size_t separator = rest.find('/');
        if (separator == std::string::npos)
            break;
        const std::string component = rest.substr(0, separator);
        rest.erase(0, separator + 1);
        if (component == "..")
        {
            // base ends with "/": find where its last component starts.
            const size_t cut = base.size() >= 2 ? base.rfind('/', base.size() - 2) : std::string::npos;
            const size_t start = cut == std::string::npos ? 0 : cut + 1;
            // A base that already climbs cannot be shortened, so ".." lengthens it: "../" becomes
            // "../../".
            if (base.compare(start, std::string::npos, "../") == 0)
                base += "../";
            else if (base != "/") // nothing lies above the root
                base.erase(start);
        }
        else if (component.empty())
        {
            base.assign(1, '/');
            break;
        }
        else if (component != ".")
        {
            base += component + '/';
        }
    }
    return drive + base + rest;
}

std::string GetFileName(const std::string& path, bool withoutExtension)
{
    const size_t separator = LastSeparator(path);
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (withoutExtension)
    {
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string GetFileDir(const std::string& path, bool withSlash)
{
    const size_t separator = LastSeparator(path);
    if (separator == std::string::npos)
        return {};
    return path.substr(0, withSlash ? separator + 1 : separator);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

bool FileExists(const std::string& path)
{
    platform::FileSearch search;
    platform::FindData data;
    return search.First(path, data);
}

void MakeDirectories(const std::string& path)
{
    platform::make_directories(ForwardSlashes(path));
}

bool DeleteFolderTree(const std::string& folder)
{
    // Refuses empty text and single characters such as "/" before anything is deleted.
    if (folder.size() < 2)
        return false;
    // Without the final "/", a link to a folder is taken as the link, never followed.
    return platform::remove_tree(RemoveTrailingSlash(ForwardSlashes(folder))) == 0;
}

int64_t GetFileDate(const std::string& path)
{
    constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
    platform::FileSearch search;
    platform::FindData data;
    if (!search.First(path, data))
        return 0;
    // File times count steps of 100 nanoseconds, so 10000000 make one second. The signed casts let
    // a time before 1970 come out negative instead of wrapping.
    return (static_cast<int64_t>(data.last_write_time) - static_cast<int64_t>(kUnixEpochAsFileTime)) /
           10000000;
}

} // namespace Zest
