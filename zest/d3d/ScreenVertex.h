#pragma once

#include "platform/d3d/Direct3D.h"

namespace Zest
{

// The one vertex of the Direct3D road: screen position, z 0, rhw 1, diffuse colour (0xAARRGGBB,
// modulating the texture), specular 0 and one texture coordinate pair.
using ScreenVertex = platform::d3d::Vertex;

} // namespace Zest
