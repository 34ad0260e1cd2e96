/*
 * Rebuilds a path from left to right, keeping in one string the part already matched on disk. A
 * component is first tried as spelled and its folder is listed when that fails, so an exact name
 * wins over one that differs in case. The first component without a match ends the search with an
 * empty result.
 */
#include "platform/PathCase.h"

#include <cctype>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace platform
{
namespace
{
bool same_ignoring_case(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together, or "data" would match "data2".
    return i == a.size() && !b[i];
}

struct DirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool exists(const std::string& path)
{
    struct stat info
    {
    };
    // lstat does not follow links, so a dangling link still counts as present.
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of the folder whose name matches without case; empty when none.
std::string matching_entry(const std::string& folder, const std::string& name)
{
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir.get()))
        if (same_ignoring_case(name, entry->d_name))
            return entry->d_name;
    return {};
}
} // namespace

std::string find_path_any_case(const std::string& path)
{
    if (path.empty())
        return {};
    std::string found = path[0] == '/' ? "/" : "";
    std::size_t start = found.size();
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        start = end + 1;
        // Doubled and trailing slashes give empty components: "a//b" becomes "a/b", while "a/"
        // keeps the slash that was added after "a".
        if (component.empty())
            continue;
        std::string candidate = found + component;
        if (component != "." && component != ".." && !exists(candidate))
        {
            const std::string entry = matching_entry(found, component);
            if (entry.empty())
                return {};
            candidate = found + entry;
        }
        found = candidate;
        if (end < path.size())
            found += '/';
    }
    return found;
}

} // namespace platform
