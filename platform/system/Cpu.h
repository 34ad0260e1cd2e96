#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace platform
{

// The four registers of one CPUID leaf.
struct CpuidLeaf
{
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// The processor's identification instructions and probes, each answered without faulting:
// a probe that would fault answers "no".
class Cpu
{
public:
    virtual ~Cpu() = default;

    // Whether the alignment-check flag (bit 18 of the flags register) can be changed.
    virtual bool alignment_flag_toggles() const = 0;
    // Whether the CPUID instruction exists.
    virtual bool has_cpuid() const = 0;
    // Whether an 8-bit division leaves the arithmetic flags as they were (a Cyrix trait).
    virtual bool division_keeps_flags() const = 0;
    // The registers of a basic CPUID leaf (sub-leaf 0).
    virtual CpuidLeaf cpuid(uint32_t leaf) const = 0;
    // Extended control register 0: which register sets the system saves across task
    // switches (bit 1 SSE, bit 2 AVX); 0 when the system does not use XSAVE.
    virtual uint64_t saved_register_state() const = 0;
    // The time-stamp counter; empty when it cannot be read.
    virtual std::optional<uint64_t> read_timestamp() const = 0;
    // Whether SSE instructions run with the divide-by-zero exception unmasked.
    virtual bool sse_runs() const = 0;
    // Whether a floating-point unit answers its initialisation.
    virtual bool fpu_answers() const = 0;
    // Runs the probe on a new thread bound to the core (modulo 32) and waits for it.
    // Returns false, without running it, when the thread cannot be bound.
    virtual bool run_on_core(int core, const std::function<void()>& probe) const = 0;
};

// The processor this program runs on.
class SystemCpu final : public Cpu
{
public:
    bool alignment_flag_toggles() const override;
    bool has_cpuid() const override;
    bool division_keeps_flags() const override;
    CpuidLeaf cpuid(uint32_t leaf) const override;
    uint64_t saved_register_state() const override;
    std::optional<uint64_t> read_timestamp() const override;
    bool sse_runs() const override;
    bool fpu_answers() const override;
    bool run_on_core(int core, const std::function<void()>& probe) const override;
};

// The process's processor: the system one unless a test installed another.
const Cpu& cpu();
// Installs a processor for the whole process (tests); null restores the system one.
// The caller keeps it alive while it is installed.
void set_cpu(const Cpu* cpu);

} // namespace platform
