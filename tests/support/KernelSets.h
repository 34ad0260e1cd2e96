#pragma once

#include "platform/system/Cpu.h"
#include "platform/system/FakeCpu.h"
#include "zest/blit/PixelKernels.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace kernel_sets
{

constexpr uint32_t kOsSaves = 1u << 27, kAvx = 1u << 28, kAvx2 = 1u << 5;
constexpr uint32_t kAvx512 = 1u << 16 | 1u << 30; // foundation, byte and word lanes
constexpr uint64_t kWideSaved = 0xE7;             // SSE, AVX and AVX-512 state

// A processor as CPUID and the register-state word describe it.
inline platform::FakeCpu Processor(uint32_t maxLeaf, uint32_t leaf1Ecx, uint64_t saved, uint32_t leaf7Ebx)
{
    platform::FakeCpu cpu;
    cpu.leaves.resize(8);
    cpu.leaves[0].eax = maxLeaf;
    cpu.leaves[1].ecx = leaf1Ecx;
    cpu.leaves[7].ebx = leaf7Ebx;
    cpu.register_state = saved;
    return cpu;
}

// Installs a processor and picks the kernels for it; restores the real ones after.
class KernelChoice
{
public:
    explicit KernelChoice(const platform::Cpu& cpu)
    {
        platform::set_cpu(&cpu);
        Zest::blit::choose_pixel_kernels(platform::cpu());
    }
    ~KernelChoice()
    {
        platform::set_cpu(nullptr);
        Zest::blit::choose_pixel_kernels(platform::cpu());
    }
    KernelChoice(const KernelChoice&) = delete;
    KernelChoice& operator=(const KernelChoice&) = delete;
};

// Runs check under the plain kernels, then under the wide ones where this build and processor
// have them, each with the set's name in the trace: both must give the same pixels.
template <class Check> void ForEachKernelSet(Check check)
{
    {
        const platform::FakeCpu plain = Processor(7, kOsSaves | kAvx, 0x7, 0);
        const KernelChoice choice(plain);
        SCOPED_TRACE(std::string("kernels ") + Zest::blit::pixel_kernels().name);
        check();
    }
    if (!Zest::blit::cpu_runs_avx2(platform::SystemCpu()) || !Zest::blit::avx2_kernels())
        return;
    {
        const platform::FakeCpu wide = Processor(7, kOsSaves | kAvx, 0x7, kAvx2);
        const KernelChoice choice(wide);
        SCOPED_TRACE(std::string("kernels ") + Zest::blit::pixel_kernels().name);
        check();
    }
    if (!Zest::blit::cpu_runs_avx512(platform::SystemCpu()) || !Zest::blit::avx512_kernels())
        return;
    const platform::FakeCpu widest = Processor(7, kOsSaves | kAvx, kWideSaved, kAvx2 | kAvx512);
    const KernelChoice choice(widest);
    SCOPED_TRACE(std::string("kernels ") + Zest::blit::pixel_kernels().name);
    check();
}

} // namespace kernel_sets
