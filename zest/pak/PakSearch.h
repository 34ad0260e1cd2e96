#pragma once

#include "platform/files/FileSearch.h"

#include <memory>
#include <set>
#include <string>

namespace Zest
{

// One wildcard search: first over the entry table in key order, then over the disk.
class PakSearch
{
public:
    explicit PakSearch(std::string pattern) : pattern(std::move(pattern)) {}

    std::string pattern;                          // normalised
    std::string lastKey;                          // of the last entry returned; empty at first
    std::set<std::string> folders;                // folder names already returned
    std::unique_ptr<platform::FileSearch> onDisk; // set once the table is exhausted
};

} // namespace Zest
