/*
 * Queries the processor once, through a function-local static; other architectures get false.
 */
#include "zest/util/CpuFeatures.h"

namespace Zest
{

bool CpuHasAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

} // namespace Zest
