#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform
{

// The attribute bit of a folder in FindData::attributes.
constexpr uint32_t kFileAttributeDirectory = 0x10;

// What a folder search reports about one file or folder. Times are Windows file times:
// 100-nanosecond intervals since 1 January 1601 UTC.
struct FindData
{
    uint32_t attributes = 0;
    uint64_t creation_time = 0;
    uint64_t last_access_time = 0;
    uint64_t last_write_time = 0;
    uint32_t size_high = 0;
    uint32_t size_low = 0;
    std::string file_name;
};

// One search over a folder, like find-first/find-next: the pattern is a folder path followed by
// a name in which "*" matches any run of characters and "?" one character ("*.*" matches every
// name). "\" counts as "/", and letter case is ignored in the folders and in the name, so data
// written for a case-insensitive disk is found. "." and ".." are not reported.
class FileSearch
{
public:
    // Starts the search and fills out with the first match; false when nothing matches.
    bool First(const std::string& pattern, FindData& out);
    // The next match; false when there are no more.
    bool Next(FindData& out);

private:
    std::string folder_;
    std::vector<std::string> matches_;
    size_t next_ = 0;
};

// The existing file or folder whose path equals the given one when letter case is ignored and
// "\" is read as "/"; the path itself when it exists as given; empty when there is none.
std::string FindPathIgnoringCase(const std::string& path);

// Asks FindPathIgnoringCase about the same folders again and again for less: a folder found is
// remembered (opening a file in it fails by itself if it went), and a folder not found is looked
// for again only once a folder listed in the search has changed, which costs a status query per
// listed folder instead of listing them. Names in a found folder are looked up in its listing,
// which is read again only once the folder has changed.
class FolderLookup
{
public:
    // Whether the folder exists when letter case is ignored.
    bool exists(const std::string& folder);
    // What FindPathIgnoringCase answers, for a file in a folder already asked about at the
    // price of two status queries.
    std::string find(const std::string& path);

    // The lookup of the calling thread: loading threads share nothing.
    static FolderLookup& ThisThread();

private:
    // A listed folder as it was: a change of its entries changes its times.
    struct Stamp
    {
        std::string path;
        int64_t modified_ns = 0;
        int64_t changed_ns = 0;
        uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    static bool stamp(const std::string& path, Stamp& out);
    static bool settled(const Stamp& s);

    // A found folder's names, as they were when it had the stamp.
    struct Listing
    {
        Stamp stamp;
        bool settled = false;
        std::vector<std::string> names;
    };
    // The found folder as spelled on disk; nothing when there is none.
    const std::string* resolve(const std::string& folder);
    // The names of a folder spelled as on disk; nothing when it can no longer be read.
    const std::vector<std::string>* names(const std::string& on_disk);

    std::map<std::string, std::vector<Stamp>> missing_;
    std::map<std::string, std::string> found_;
    std::map<std::string, Listing> listings_;
};

// Whether a name matches a wildcard pattern of "*" and "?", ignoring ASCII letter case.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// Fills the times, size and attributes of FindData from the file at the path; false when it
// does not exist.
bool QueryFile(const std::string& path, FindData& out);

} // namespace platform
