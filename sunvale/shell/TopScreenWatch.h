#pragma once

#include <string>

namespace tavok::screens
{
class Screen;
} // namespace tavok::screens

namespace tavok::sunvale
{

// Tells when a presented frame shows another screen on top than the last one did. A screen
// made where a freed one stood has its address: the skin path tells the two apart (a farm
// shop closed and the farm opened at once).
class TopScreenWatch
{
public:
    // True when (top, path) differs from the last call's; remembers them.
    bool changed(const screens::Screen* top, const std::string& path);

private:
    // Only compared.
    const screens::Screen* top_ = nullptr;
    std::string path_;
};

} // namespace tavok::sunvale
