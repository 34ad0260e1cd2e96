/*
 * Turns a failed Direct3D result into one shared message, also recorded with the display host when
 * the image host is one, and reports the failure.
 */
#include "zest/d3d/D3DError.h"

#include "zest/display/DisplayHost.h"

namespace Zest
{

std::string gD3DErrorText;
bool gFilterIsLinear = false;

bool D3DCallFailed(platform::d3d::Result result, const char* label)
{
    if (!platform::d3d::failed(result))
        return false;
    gD3DErrorText = std::string(label) + ": " + platform::d3d::error_name(result);
    if (auto* host = dynamic_cast<DisplayHost*>(&GetImageHost()))
        host->RecordDirect3DError(gD3DErrorText);
    return true;
}

} // namespace Zest
