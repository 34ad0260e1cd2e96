#pragma once

#include <stdexcept>
#include <string>

namespace ImageLib
{

// A refused image file: the text names the file and the fault.
class ImageFileError : public std::runtime_error
{
public:
    ImageFileError(const std::string& fileName, const std::string& fault)
        : std::runtime_error(fileName + ": " + fault)
    {
    }
};

} // namespace ImageLib
