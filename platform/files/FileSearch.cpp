#include "platform/files/FileSearch.h"

#include <algorithm>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <time.h>

namespace platform
{
namespace
{

constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
// Longer than any file system's step between the times it gives a change.
constexpr int64_t kSettleNs = 50'000'000;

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
// only in letter case, so each candidate is tried in turn. Each folder is shown to
// before_listing, when given, before it is listed.
using ListingHook = std::function<void(const std::string&)>;
std::string Resolve(const std::string& prefix, const std::vector<std::string>& components, size_t index,
                    const ListingHook& before_listing = nullptr)
{
    if (index == components.size())
        return prefix;
    const std::string& component = components[index];
    const std::string base = prefix.empty() || prefix.back() == '/' ? prefix : prefix + '/';
    if (Exists(base + component))
    {
        std::string found = Resolve(base + component, components, index + 1, before_listing);
        if (!found.empty())
            return found;
    }
    if (before_listing)
        before_listing(base.empty() ? "." : base);
    for (const std::string& name : ListFolder(base))
    {
        if (name != component && EqualIgnoringCase(name, component))
        {
            std::string found = Resolve(base + name, components, index + 1, before_listing);
            if (!found.empty())
                return found;
        }
    }
    return {};
}

std::vector<std::string> Components(const std::string& path)
{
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
    return components;
}

} // namespace

std::string FindPathIgnoringCase(const std::string& given)
{
    const std::string path = Slashed(given);
    if (path.empty())
        return {};
    if (Exists(path))
        return path;
    return Resolve(path[0] == '/' ? "/" : "", Components(path), 0);
}

bool FolderLookup::stamp(const std::string& path, Stamp& out)
{
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
        return false;
    out.path = path;
    out.modified_ns = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    out.changed_ns = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    out.inode = info.st_ino;
    return true;
}

bool FolderLookup::exists(const std::string& folder)
{
    const std::string path = Slashed(folder);
    if (path.empty())
        return false;
    if (found_.count(path) != 0)
        return true;
    if (const auto missed = missing_.find(path); missed != missing_.end())
    {
        const bool unchanged = std::all_of(missed->second.begin(), missed->second.end(),
                                           [](const Stamp& before)
                                           {
                                               Stamp now;
                                               return stamp(before.path, now) && now == before;
                                           });
        if (unchanged)
            return false;
        missing_.erase(missed);
    }
    // Each folder is stamped before it is listed, so that a change during the search shows at
    // the next question.
    std::vector<Stamp> stamps;
    bool stamped = true;
    const auto before_listing = [&](const std::string& dir)
    {
        Stamp s;
        stamped = stamp(dir, s) && stamped;
        stamps.push_back(std::move(s));
    };
    if (Exists(path) || !Resolve(path[0] == '/' ? "/" : "", Components(path), 0, before_listing).empty())
    {
        found_.insert(path);
        return true;
    }
    // A change within the file system's time step would leave the times as they were: a folder
    // changed that recently is listed again next time.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t settled = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec - kSettleNs;
    if (stamped &&
        std::all_of(stamps.begin(), stamps.end(),
                    [&](const Stamp& s) { return s.modified_ns < settled && s.changed_ns < settled; }))
        missing_.emplace(path, std::move(stamps));
    return false;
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
