/*
 * Compares the given screen address and skin path with the remembered pair, storing any
 * difference.
 */
#include "sunvale/shell/TopScreenWatch.h"

namespace tavok::sunvale
{

bool TopScreenWatch::changed(const screens::Screen* top, const std::string& path)
{
    if (top == top_ && path == path_)
        return false;
    top_ = top;
    path_ = path;
    return true;
}

} // namespace tavok::sunvale
