/*
 * Turns a result code into text by searching a fixed table of names, and formats a code the table
 * lacks as hexadecimal.
 */
#include "platform/ddraw/DirectDraw.h"

#include <array>
#include <cstdio>
#include <utility>

namespace platform::ddraw
{

std::string error_name(Result result)
{
    // The array length is spelled out, so a new entry needs the count raised with it or the table
    // will not compile.
    static constexpr std::array<std::pair<Result, const char*>, 19> names{{
        {DD_OK, "DD_OK"},
        {DDERR_GENERIC, "DDERR_GENERIC"},
        {DDERR_UNSUPPORTED, "DDERR_UNSUPPORTED"},
        {DDERR_OUTOFMEMORY, "DDERR_OUTOFMEMORY"},
        {DDERR_INVALIDPARAMS, "DDERR_INVALIDPARAMS"},
        {DDERR_INVALIDPIXELFORMAT, "DDERR_INVALIDPIXELFORMAT"},
        {DDERR_INVALIDMODE, "DDERR_INVALIDMODE"},
        {DDERR_INVALIDRECT, "DDERR_INVALIDRECT"},
        {DDERR_NOEXCLUSIVEMODE, "DDERR_NOEXCLUSIVEMODE"},
        {DDERR_NOTFOUND, "DDERR_NOTFOUND"},
        {DDERR_SURFACEBUSY, "DDERR_SURFACEBUSY"},
        {DDERR_SURFACELOST, "DDERR_SURFACELOST"},
        {DDERR_VERTICALBLANKINPROGRESS, "DDERR_VERTICALBLANKINPROGRESS"},
        {DDERR_WASSTILLDRAWING, "DDERR_WASSTILLDRAWING"},
        {DDERR_NODIRECTDRAWHW, "DDERR_NODIRECTDRAWHW"},
        {DDERR_NOTFLIPPABLE, "DDERR_NOTFLIPPABLE"},
        {DDERR_NOTLOCKED, "DDERR_NOTLOCKED"},
        {DDERR_UNSUPPORTEDMODE, "DDERR_UNSUPPORTEDMODE"},
        {static_cast<Result>(0x80004002u), "E_NOINTERFACE"},
    }};
    for (const auto& [code, name] : names)
        if (code == result)
            return name;
    char buffer[40];
    // The cast prints the code's 32-bit pattern: a negative result such as make_error(1) gives
    // 0x88760001. With 16 characters of text, 8 digits and the terminator, 25 of the 40 bytes are
    // used.
    std::snprintf(buffer, sizeof buffer, "Unknown error 0x%08X", static_cast<unsigned>(result));
    return buffer;
}

} // namespace platform::ddraw
