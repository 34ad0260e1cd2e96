/*
 * Maps a Direct3D result code to the text of its symbolic name, looking it up in a small local
 * table first and passing any code the table lacks to the DirectDraw lookup.
 */
#include "platform/d3d/Direct3D.h"
#include "platform/ddraw/DirectDraw.h"

#include <array>
#include <utility>

namespace platform::d3d
{

std::string error_name(Result result)
{
    static constexpr std::array<std::pair<Result, const char*>, 8> names{{
        {D3D_OK, "D3D_OK"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
        {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
        {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
        {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
    }};
    // A linear scan is enough for eight entries; a Direct3D-only code has to be listed here to be
    // named before the fallback.
    for (const auto& [code, name] : names)
        if (code == result)
            return name;
    // The codes both services share, and the text for unknown ones.
    return ddraw::error_name(result);
}

} // namespace platform::d3d
