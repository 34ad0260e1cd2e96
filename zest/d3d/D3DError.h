#pragma once

#include "platform/d3d/Direct3D.h"

#include <string>

namespace Zest
{

// The message of the last failed Direct3D call; empty when none. The display looks at it
// before presenting and leaves Direct3D mode when it is set.
extern std::string gD3DErrorText;
// The texture filters of stage 0 are linear now.
extern bool gFilterIsLinear;

// False for a success code; otherwise records label + ": " + the error's name in gD3DErrorText
// and in the application's setting "Test3D\RuntimeError", and answers true.
bool D3DCallFailed(platform::d3d::Result result, const char* label);

} // namespace Zest
