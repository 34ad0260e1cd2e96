#pragma once

#include <stdexcept>
#include <string>

namespace Zest
{

// A refused sound file: the text names the file and the fault.
class SoundFileError : public std::runtime_error
{
public:
    SoundFileError(const std::string& fileName, const std::string& fault)
        : std::runtime_error(fileName + ": " + fault)
    {
    }
};

} // namespace Zest
