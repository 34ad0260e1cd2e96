#include "platform/files/FileSearch.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace platform
{
namespace
{

constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

uint64_t ToFileTime(const timespec& t)
{
    if (t.tv_sec < -11644473600LL)
        return 0;
    return kUnixEpochAsFileTime + static_cast<uint64_t>(t.tv_sec * 10000000LL) +
           static_cast<uint64_t>(t.tv_nsec / 100);
}

std::string Slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Names in a folder, sorted so that searches are repeatable; empty when it can't be read.
std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool Exists(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0;
}

} // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*")
        return true;
    size_t p = 0;
    size_t n = 0;
    size_t star = std::string::npos;
    size_t resume = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n])))
        {
            ++p;
            ++n;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            star = p++;
            resume = n;
        }
        else if (star != std::string::npos)
        {
            p = star + 1;
            n = ++resume;
        }
        else
        {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

namespace
{

// Follows the components from index on below the resolved prefix; several folders may differ
// only in letter case, so each candidate is tried in turn.
std::string Resolve(const std::string& prefix, const std::vector<std::string>& components, size_t index)
{
    if (index == components.size())
        return prefix;
    const std::string& component = components[index];
    const std::string base = prefix.empty() || prefix.back() == '/' ? prefix : prefix + '/';
    if (Exists(base + component))
    {
        std::string found = Resolve(base + component, components, index + 1);
        if (!found.empty())
            return found;
    }
    for (const std::string& name : ListFolder(base))
    {
        if (name != component && EqualIgnoringCase(name, component))
        {
            std::string found = Resolve(base + name, components, index + 1);
            if (!found.empty())
                return found;
        }
    }
    return {};
}

} // namespace

std::string FindPathIgnoringCase(const std::string& given)
{
    const std::string path = Slashed(given);
    if (path.empty())
        return {};
    if (Exists(path))
        return path;
    std::vector<std::string> components;
    for (size_t start = 0; start <= path.size();)
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return Resolve(path[0] == '/' ? "/" : "", components, 0);
}

bool QueryFile(const std::string& path, FindData& out)
{
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
        return false;
    out.attributes = S_ISDIR(info.st_mode) ? kFileAttributeDirectory : 0;
    out.creation_time = ToFileTime(info.st_ctim);
    out.last_access_time = ToFileTime(info.st_atim);
    out.last_write_time = ToFileTime(info.st_mtim);
    const uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    out.size_high = static_cast<uint32_t>(size >> 32);
    out.size_low = static_cast<uint32_t>(size);
    return true;
}

bool FileSearch::First(const std::string& pattern, FindData& out)
{
    const std::string path = Slashed(pattern);
    const size_t slash = path.rfind('/');
    const std::string wildcard = slash == std::string::npos ? path : path.substr(slash + 1);
    folder_.clear();
    matches_.clear();
    next_ = 0;
    if (slash != std::string::npos)
    {
        const std::string folder = path.substr(0, slash + 1);
        folder_ = FindPathIgnoringCase(folder);
        if (folder_.empty())
            return false;
        if (folder_.back() != '/')
            folder_ += '/';
    }
    for (const std::string& name : ListFolder(folder_))
    {
        if (WildcardMatch(wildcard, name))
            matches_.push_back(name);
    }
    return Next(out);
}

bool FileSearch::Next(FindData& out)
{
    while (next_ < matches_.size())
    {
        const std::string& name = matches_[next_++];
        // A file removed since the listing is skipped.
        if (QueryFile(folder_ + name, out))
        {
            out.file_name = name;
            return true;
        }
    }
    return false;
}

} // namespace platform
