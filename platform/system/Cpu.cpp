#include "platform/system/Cpu.h"

#include "platform/system/ServiceSlot.h"

#include <pthread.h>
#include <sched.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define SUNVALE_X86 1
#endif

namespace platform
{
namespace
{
ServiceSlot<const Cpu> g_slot;

void* run_probe(void* arg)
{
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
}
} // namespace

bool SystemCpu::alignment_flag_toggles() const
{
#ifdef SUNVALE_X86
    // Every processor that runs this build is a 486 or later.
    return true;
#else
    return false;
#endif
}

bool SystemCpu::has_cpuid() const
{
#ifdef SUNVALE_X86
    return __get_cpuid_max(0, nullptr) != 0;
#else
    return false;
#endif
}

bool SystemCpu::division_keeps_flags() const
{
    // No processor that runs a 64-bit Linux build shows the Cyrix division trait.
    return false;
}

CpuidLeaf SystemCpu::cpuid(uint32_t leaf) const
{
    CpuidLeaf out;
#ifdef SUNVALE_X86
    __cpuid_count(leaf, 0, out.eax, out.ebx, out.ecx, out.edx);
#else
    (void)leaf;
#endif
    return out;
}

uint64_t SystemCpu::saved_register_state() const
{
#ifdef SUNVALE_X86
    // XGETBV faults unless the system has turned XSAVE on (leaf 1, ECX bit 27).
    if (__get_cpuid_max(0, nullptr) < 1 || (cpuid(1).ecx & (1u << 27)) == 0)
        return 0;
    uint32_t lo = 0;
    uint32_t hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return static_cast<uint64_t>(hi) << 32 | lo;
#else
    return 0;
#endif
}

std::optional<uint64_t> SystemCpu::read_timestamp() const
{
    // The monotonic clock serves as the counter: it is steady across cores and frequency
    // changes, and a test clock can stand in for it.
    return std::nullopt;
}

bool SystemCpu::sse_runs() const
{
#if defined(__x86_64__)
    // SSE is part of the 64-bit instruction set and the kernel always enables it.
    return true;
#else
    return false;
#endif
}

bool SystemCpu::fpu_answers() const
{
#ifdef SUNVALE_X86
    return true;
#else
    return false;
#endif
}

bool SystemCpu::run_on_core(int core, const std::function<void()>& probe) const
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(static_cast<unsigned>(core) % 32u, &set);

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return false;
    bool ran = false;
    pthread_t thread;
    if (pthread_attr_setaffinity_np(&attr, sizeof set, &set) == 0 &&
        pthread_create(&thread, &attr, &run_probe, const_cast<std::function<void()>*>(&probe)) == 0)
    {
        pthread_join(thread, nullptr);
        ran = true;
    }
    pthread_attr_destroy(&attr);
    return ran;
}

const Cpu& cpu()
{
    static const SystemCpu system;
    return g_slot.get(system);
}

void set_cpu(const Cpu* cpu)
{
    g_slot.install(cpu);
}

} // namespace platform
