#pragma once

#include "platform/system/Cpu.h"

#include <vector>

namespace platform
{

// A scripted processor: every answer is a public field that the test sets.
class FakeCpu final : public Cpu
{
public:
    bool alignment_toggles = true;
    bool cpuid_present = true;
    bool cyrix_division = false;
    // Leaves 0, 1, ... in order; a leaf beyond the list reads as zeros.
    std::vector<CpuidLeaf> leaves;
    // Extended control register 0.
    uint64_t register_state = 0;
    // The time-stamp counter; empty function or empty result: it cannot be read.
    std::function<std::optional<uint64_t>()> timestamp;
    bool sse = false;
    bool fpu = true;
    bool can_bind = true;
    // The core of the last binding request, -1 before any.
    mutable int bound_core = -1;

    bool alignment_flag_toggles() const override { return alignment_toggles; }
    bool has_cpuid() const override { return cpuid_present; }
    bool division_keeps_flags() const override { return cyrix_division; }
    CpuidLeaf cpuid(uint32_t leaf) const override;
    uint64_t saved_register_state() const override { return register_state; }
    std::optional<uint64_t> read_timestamp() const override;
    bool sse_runs() const override { return sse; }
    bool fpu_answers() const override { return fpu; }
    bool run_on_core(int core, const std::function<void()>& probe) const override;
};

} // namespace platform
