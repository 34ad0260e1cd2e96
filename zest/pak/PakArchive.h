#pragma once

#include "platform/files/FileMapping.h"

#include <string>

namespace Zest
{

// One mapped archive file; its entries point into the view.
class PakArchive
{
public:
    explicit PakArchive(std::string path) : path_(std::move(path)) {}

    bool Map() { return mapping_.Open(path_); }
    const uint8_t* Data() const { return mapping_.data(); }
    size_t Size() const { return mapping_.size(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    platform::FileMapping mapping_;
};

} // namespace Zest
