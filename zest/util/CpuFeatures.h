#pragma once

namespace Zest
{

// Whether the processor runs AVX2 code; the wide pixel kernels are chosen by it at run time.
bool CpuHasAvx2();

} // namespace Zest
