#pragma once

namespace tavok::math
{

// 1 / sqrt(x) by the bit trick with one refinement step; the step uses 0.4999, not 0.5, so
// fast_inverse_sqrt(4) is about 0.4992.
float fast_inverse_sqrt(float x);

} // namespace tavok::math
