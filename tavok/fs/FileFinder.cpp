/*
 * Walks the entries that match a wildcard pattern through one search shared by its iterators. The
 * constructor already fetches the first match into first_; begin() wraps that record and steps on
 * if the filter rejects it. Later steps drain pending_, then the search itself. A second begin()
 * hands out first_ again but does not rewind the search.
 */
#include "tavok/fs/FileFinder.h"

namespace tavok
{

namespace
{
std::string::size_type last_separator(const std::string& pattern)
{
    return pattern.find_last_of("/\\");
}
} // namespace

FileFinder::FileFinder(std::string pattern, int filter) : pattern_(std::move(pattern)), filter_(filter)
{
    const auto cut = last_separator(pattern_);
    const std::string name = cut == std::string::npos ? pattern_ : pattern_.substr(cut + 1);
    const std::string folder = cut == std::string::npos
                                   ? std::string(".")
                                   : platform::FindPathIgnoringCase(pattern_.substr(0, cut + 1));
    // The platform's search leaves out the two folder links that the original lists first.
    platform::FindData record;
    if (!folder.empty())
        for (const char* link : {".", ".."})
            if (platform::WildcardMatch(name, link) && platform::QueryFile(folder + "/" + link, record))
            {
                record.file_name = link;
                pending_.push_back(record);
            }
    if (search_.First(pattern_, record))
        pending_.push_back(record);
    // found_ is still false during this call, so after a failed First with nothing pending, Next
    // is never reached.
    found_ = find_next(first_);
}

bool FileFinder::find_next(platform::FindData& record)
{
    if (!pending_.empty())
    {
        record = pending_.front();
        pending_.pop_front();
        return true;
    }
    return found_ && search_.Next(record);
}

bool FileFinder::passes(const platform::FindData& record) const
{
    const bool is_folder = (record.attributes & platform::kFileAttributeDirectory) != 0;
    return (filter_ & (is_folder ? folders : files)) != 0;
}

FileFinder::iterator FileFinder::begin()
{
    if (!found_)
        return end();
    const auto cut = last_separator(pattern_);
    // The folder is passed on as the pattern spells it, not as the case-insensitive lookup
    // resolved it.
    iterator it(*this, cut == std::string::npos ? std::string() : pattern_.substr(0, cut + 1), first_,
                passes(first_));
    if (!it.valid_)
        it.next();
    return it;
}

FileFinder::iterator FileFinder::end()
{
    return iterator(*this, std::string(), platform::FindData{}, false);
}

void FileFinder::iterator::next()
{
    // Clearing valid_ before each fetch makes an exhausted iterator equal to end().
    do
        valid_ = false;
    while (finder_->find_next(record_) && !(valid_ = finder_->passes(record_)));
}

} // namespace tavok
