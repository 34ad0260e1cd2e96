#pragma once

#include <stdexcept>
#include <string>

namespace tavok::sunvale
{

// A location's farm data that cannot be used: names the file and the fault.
class FarmDataError : public std::runtime_error
{
public:
    FarmDataError(const std::string& file, const std::string& fault) : std::runtime_error(file + ": " + fault)
    {
    }
};

} // namespace tavok::sunvale
