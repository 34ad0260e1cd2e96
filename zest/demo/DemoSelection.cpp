/*
 * Turns demo switches into a mode and a file name, and removes the oldest numbered recording to
 * make room for the next. Apply handles one switch at a time and writes into the caller's
 * DemoChoice, so later switches override earlier ones. The numbered switches scan the folder on
 * disk for the numbers in use; nothing is remembered between calls. The folder is joined to names
 * as it is, so it must end with a separator unless it is empty.
 */
#include "zest/demo/DemoSelection.h"

#include "platform/files/FileSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace Zest
{

namespace
{

constexpr const char* kExtension = ".dmo";
constexpr int kDefaultKept = 5;

int ParseInt(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// The number of prefix + digits + ".dmo", or -1 for any other name.
int NumberOf(const std::string& name, const std::string& prefix)
{
    const std::string ext = kExtension;
    // The length test demands at least one digit between prefix and extension, and keeps the
    // length passed to substr below from wrapping round.
    if (name.size() <= prefix.size() + ext.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - ext.size());
    // Nine digits at most, since 999999999 still fits an int.
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return ParseInt(digits);
}

} // namespace

bool DemoSelection::IsAbsolute(const std::string& name)
{
    return (!name.empty() && name[0] == '/') || (name.size() >= 2 && name[1] == ':') ||
           (name.size() >= 3 && name[2] == '\\');
}

std::string DemoSelection::InFolder(const std::string& name) const
{
    return IsAbsolute(name) ? name : folder_ + name;
}

std::string DemoSelection::NumberedName(int number) const
{
    return InFolder(prefix_ + std::to_string(number) + kExtension);
}

int DemoSelection::ScanNumberedDemos(int count, bool deleteOldest) const
{
    std::set<int> numbers;
    platform::FileSearch search;
    platform::FindData found;
    const std::string folder = folder_.empty() ? std::string("./") : folder_;
    for (bool more = search.First(folder + prefix_ + "*" + kExtension, found); more;
         more = search.Next(found))
    {
        const int number = NumberOf(found.file_name, prefix_);
        if (number >= 0 && (found.attributes & platform::kFileAttributeDirectory) == 0)
            numbers.insert(number);
    }
    if (numbers.empty())
        return 0;
    // At most one file goes per scan, and a failed deletion is only reported: the numbering goes
    // on regardless.
    if (deleteOldest && static_cast<int>(numbers.size()) >= count)
    {
        std::error_code ec;
        const std::string oldest = NumberedName(*numbers.begin());
        if (!std::filesystem::remove(oldest, ec))
            std::fprintf(stderr, "Can't delete the old demo %s: %s\n", oldest.c_str(), ec.message().c_str());
    }
    // The set is sorted, so this is the largest number, even when its own file was just deleted;
    // the numbers therefore keep rising.
    return *numbers.rbegin();
}

bool DemoSelection::Apply(const std::string& name, const std::string& value, DemoChoice& choice) const
{
    if (name == "-play")
    {
        choice.playing = true;
        choice.recording = false;
    }
    else if (name == "-record")
    {
        choice.recording = true;
        choice.playing = false;
    }
    else if (name == "-demofile")
        choice.fileName = InFolder(value);
    else if (name == "-recnum")
    {
        int kept = ParseInt(value);
        if (kept < 1)
            kept = kDefaultKept;
        // With 5 kept and demos 3 to 7 present, demo 3 is deleted and number 8 is recorded.
        choice.fileName = NumberedName(ScanNumberedDemos(kept, true) + 1);
        choice.recording = true;
        choice.playing = false;
    }
    else if (name == "-playnum")
    {
        // Counts back from the largest number: if that is 7, a value of 1 plays 7 and a value of 3
        // plays 5.
        const int back = std::max(ParseInt(value) - 1, 0);
        choice.fileName = NumberedName(ScanNumberedDemos(back, false) - back);
        choice.playing = true;
        choice.recording = false;
    }
    else
        return false;
    return true;
}

} // namespace Zest
