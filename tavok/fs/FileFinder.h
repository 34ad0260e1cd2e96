#pragma once

#include "platform/files/FileSearch.h"

#include <deque>
#include <string>

namespace tavok
{

// The files, the folders, or both, that match a wildcard pattern ("*" and "?", letter case
// ignored; "." and ".." are listed as folders). Iterators share the finder's one search: they
// move it forward together and must not outlive the finder.
class FileFinder
{
public:
    static constexpr int folders = 1;
    static constexpr int files = 2;

    class iterator
    {
    public:
        // Iterators differ exactly when one is at the end and the other is not.
        bool operator==(const iterator& other) const { return valid_ == other.valid_; }
        void next();
        iterator& operator++()
        {
            next();
            return *this;
        }

        const platform::FindData& operator*() const { return record_; }
        const platform::FindData* operator->() const { return &record_; }
        // The pattern's folder with its final separator; empty for a pattern without one.
        const std::string& folder() const { return folder_; }

    private:
        friend class FileFinder;
        iterator(FileFinder& finder, std::string folder, const platform::FindData& record, bool valid)
            : finder_(&finder), folder_(std::move(folder)), record_(record), valid_(valid)
        {
        }

        FileFinder* finder_;
        std::string folder_;
        platform::FindData record_;
        bool valid_;
    };

    // filter: folders, files or both.
    FileFinder(std::string pattern, int filter);
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;

    iterator begin();
    iterator end();

private:
    bool passes(const platform::FindData& record) const;
    bool find_next(platform::FindData& record);

    std::string pattern_;
    int filter_;
    bool found_ = false;
    platform::FindData first_;
    // Matches taken from the search but not yet handed out.
    std::deque<platform::FindData> pending_;
    platform::FileSearch search_;
};

} // namespace tavok
