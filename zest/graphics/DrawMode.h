#pragma once

namespace Zest
{

// The int passed with every drawing call.
using DrawMode = int;

inline constexpr DrawMode DRAWMODE_NORMAL = 0;   // source over
inline constexpr DrawMode DRAWMODE_ADDITIVE = 1; // saturating add, weighted by source alpha
inline constexpr DrawMode DRAWMODE_MULTIPLY = 2; // destination channel x source channel

} // namespace Zest
