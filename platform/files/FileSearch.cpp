/*
 * Finds files on a case-sensitive disk by paths written for a case-insensitive one. A path has its
 * backslashes turned into slashes and is tried as given; only when that fails are folders listed
 * and names compared without regard to ASCII case. FileSearch takes a snapshot of the matching
 * names in First and hands them out through Next. FolderLookup keeps found folders, missing
 * folders and listings in three maps, and uses folder times and inodes to decide when a missing
 * folder or a listing must be looked at again.
 */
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

// The 11644473600 seconds between 1601 and 1970, counted in units of 100 nanoseconds.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
// Longer than any file system's step between the times it gives a change.
constexpr int64_t kSettleNs = 50'000'000;

// Bytes outside A to Z pass unchanged, so accented letters in UTF-8 names must match exactly.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

uint64_t ToFileTime(const timespec& t)
{
    // A time before 1601 would make the sum negative and wrap to a huge unsigned value, so it
    // becomes 0.
    if (t.tv_sec < -11644473600LL)
        return 0;
    // One second and 500 ns after the Unix epoch gives 116444736000000000 + 10000000 + 5. Seconds
    // before 1970 are negative, but the unsigned addition wraps back to the right total.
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
    // readdir gives no particular order. Sorting by byte also settles which of several spellings
    // is met first: "DATA" comes before "Data".
    std::sort(names.begin(), names.end());
    return names;
}

bool Exists(const std::string& path)
{
    struct stat info
    {
    };
    // stat follows links, so a link whose target is gone counts as absent.
    return stat(path.c_str(), &info) == 0;
}

} // namespace

// Walks both strings once and, on a mismatch, returns to the latest star and lets it take one more
// character. With "a*b" and "axbb", the star first takes nothing, then "x", then "xb", after which
// the last "b" matches. Earlier stars need no second try, since the latest one can take up
// whatever they would have.
bool WildcardMatch(const std::string& pattern, const std::string& name)
{
    // Without this case the dot would have to be present, and a name such as "README" would not
    // match.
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
    // The name is used up, so what remains of the pattern may only be stars, which match nothing:
    // "abc*" accepts "abc".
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
// Depth-first search in which an empty result means a dead end. For "data/a.txt" on a disk with an
// empty "DATA" and a "Data/A.TXT", it enters "DATA", finds nothing, returns and then succeeds
// through "Data".
std::string Resolve(const std::string& prefix, const std::vector<std::string>& components, size_t index,
                    const ListingHook& before_listing = nullptr)
{
    if (index == components.size())
        return prefix;
    const std::string& component = components[index];
    // An empty prefix stays empty to keep the path relative, and the root keeps its single slash.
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
        // The exact spelling was already followed above, so it is skipped here.
        if (name != component && EqualIgnoringCase(name, component))
        {
            std::string found = Resolve(base + name, components, index + 1, before_listing);
            if (!found.empty())
                return found;
        }
    }
    return {};
}

// Empty parts are dropped: "/a//b/" gives "a" and "b". The leading slash is lost, so callers pass
// the root as the prefix to Resolve.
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

// Leaves out untouched on failure. The inode is kept so that another folder put in the same place
// is noticed even if its times agree.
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

// A change within the file system's time step would leave the times as they were: a folder
// changed that recently is listed again next time.
bool FolderLookup::settled(const Stamp& s)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Both times must lie more than 50 ms in the past; a time in the future therefore counts as
    // unsettled.
    const int64_t settle = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec - kSettleNs;
    return s.modified_ns < settle && s.changed_ns < settle;
}

bool FolderLookup::exists(const std::string& folder)
{
    return resolve(folder) != nullptr;
}

// The pointer leads into found_, whose map nodes stay in place as other folders are added; it is
// valid until that entry is erased.
const std::string* FolderLookup::resolve(const std::string& folder)
{
    const std::string path = Slashed(folder);
    if (path.empty())
        return nullptr;
    if (const auto hit = found_.find(path); hit != found_.end())
        return &hit->second;
    if (const auto missed = missing_.find(path); missed != missing_.end())
    {
        // A folder that can no longer be queried counts as changed, which leads to a new search.
        const bool unchanged = std::all_of(missed->second.begin(), missed->second.end(),
                                           [](const Stamp& before)
                                           {
                                               Stamp now;
                                               return stamp(before.path, now) && now == before;
                                           });
        if (unchanged)
            return nullptr;
        missing_.erase(missed);
    }
    // Each folder is stamped before it is listed, so that a change during the search shows at
    // the next question.
    std::vector<Stamp> stamps;
    bool stamped = true;
    const auto before_listing = [&](const std::string& dir)
    {
        Stamp s;
        // stamp is called before the flag is tested, so every listed folder gets its stamp even
        // after one has failed.
        stamped = stamp(dir, s) && stamped;
        stamps.push_back(std::move(s));
    };
    std::string on_disk =
        Exists(path) ? path : Resolve(path[0] == '/' ? "/" : "", Components(path), 0, before_listing);
    if (!on_disk.empty())
        return &found_.emplace(path, std::move(on_disk)).first->second;
    // A miss is remembered only when all its stamps were obtained and have settled; otherwise the
    // next call searches again.
    if (stamped && std::all_of(stamps.begin(), stamps.end(), settled))
        missing_.emplace(path, std::move(stamps));
    return nullptr;
}

const std::vector<std::string>* FolderLookup::names(const std::string& on_disk)
{
    const std::string dir = on_disk.empty() ? "." : on_disk;
    Stamp now;
    if (!stamp(dir, now))
    {
        listings_.erase(on_disk);
        return nullptr;
    }
    // A new entry starts unsettled, which forces its first listing.
    Listing& listing = listings_[on_disk];
    // A listing taken while the folder's times were still moving may have missed a change.
    if (!(listing.settled && listing.stamp == now))
    {
        // The stamp was taken before the listing, so a change made in between shows as a
        // difference at the next call.
        listing.stamp = now;
        listing.settled = settled(now);
        listing.names = ListFolder(on_disk);
    }
    return &listing.names;
}

std::string FolderLookup::find(const std::string& given)
{
    std::string path = Slashed(given);
    // Trailing slashes would leave an empty last name to look up. The root keeps its only slash.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return {};
    if (Exists(path))
        return path;
    const size_t slash = path.rfind('/');
    // The folder keeps its final slash and serves in that form as the key in found_: "data\x.txt"
    // splits into "data/" and "x.txt".
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string leaf = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // An empty path stands for the current folder; being static, it can be pointed to like an
    // entry of found_.
    static const std::string here;
    const std::string* on_disk = folder.empty() ? &here : resolve(folder);
    if (!on_disk)
        return {};
    const std::vector<std::string>* listed = names(*on_disk);
    if (!listed)
    {
        // The folder went since it was found: ask the disk afresh.
        found_.erase(folder);
        return FindPathIgnoringCase(path);
    }
    const auto match = std::find_if(listed->begin(), listed->end(),
                                    [&](const std::string& name) { return EqualIgnoringCase(name, leaf); });
    if (match == listed->end())
        return {};
    // The resolved folder may or may not end in a slash, depending on whether it was found as
    // given or rebuilt from its components.
    return on_disk->empty() || on_disk->back() == '/' ? *on_disk + *match : *on_disk + '/' + *match;
}

FolderLookup& FolderLookup::ThisThread()
{
    thread_local FolderLookup lookup;
    return lookup;
}

bool QueryFile(const std::string& path, FindData& out)
{
    struct stat info
    {
    };
    if (stat(path.c_str(), &info) != 0)
        return false;
    out.attributes = S_ISDIR(info.st_mode) ? kFileAttributeDirectory : 0;
    // stat offers no birth time here, so the time of the last status change is reported; changing
    // permissions moves it too.
    out.creation_time = ToFileTime(info.st_ctim);
    out.last_access_time = ToFileTime(info.st_atim);
    out.last_write_time = ToFileTime(info.st_mtim);
    const uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    // A file of 5 GiB gives a high half of 1 and a low half of 1073741824.
    out.size_high = static_cast<uint32_t>(size >> 32);
    out.size_low = static_cast<uint32_t>(size);
    return true;
}

bool FileSearch::First(const std::string& pattern, FindData& out)
{
    const std::string path = Slashed(pattern);
    const size_t slash = path.rfind('/');
    const std::string wildcard = slash == std::string::npos ? path : path.substr(slash + 1);
    // The old search is cleared before anything can fail, so Next finds nothing after a failed
    // First.
    folder_.clear();
    matches_.clear();
    next_ = 0;
    if (slash != std::string::npos)
    {
        const std::string folder = path.substr(0, slash + 1);
        folder_ = FindPathIgnoringCase(folder);
        if (folder_.empty())
            return false;
        // A folder rebuilt by Resolve has lost its final slash, and Next joins names to folder_
        // directly.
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
