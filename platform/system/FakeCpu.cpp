/*
 * Answers from the fields a test has set, with zeros for unlisted leaves.
 */
#include "platform/system/FakeCpu.h"

namespace platform
{

CpuidLeaf FakeCpu::cpuid(uint32_t leaf) const
{
    return leaf < leaves.size() ? leaves[leaf] : CpuidLeaf{};
}

std::optional<uint64_t> FakeCpu::read_timestamp() const
{
    // Calling an empty std::function would throw.
    if (!timestamp)
        return std::nullopt;
    return timestamp();
}

bool FakeCpu::run_on_core(int core, const std::function<void()>& probe) const
{
    // Recorded first, so a refused request shows too.
    bound_core = core;
    if (!can_bind)
        return false;
    probe();
    return true;
}

} // namespace platform
