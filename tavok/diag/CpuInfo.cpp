/*
 * Probes the processor step by step, each step resting on the one before: the class decides
 * whether CPUID may be asked, the CPUID table yields the feature bits, and the timestamp bit
 * decides whether a frequency can be measured. Vendor queries read the stored table later.
 * cpu_info keeps one such record for the process, which the clock functions use to choose their
 * counter.
 */
#include "tavok/diag/CpuInfo.h"

#include "platform/system/Clock.h"
#include "platform/system/Cpu.h"

#include <cstring>
#include <new>

namespace tavok
{
namespace
{
constexpr uint32_t edx_fpu = 1u << 0;
constexpr uint32_t edx_tsc = 1u << 4;
constexpr uint32_t edx_sysenter = 1u << 11;
constexpr uint32_t edx_fxsave = 1u << 24;
constexpr uint32_t edx_sse = 1u << 25;

constexpr int intel = 0;
constexpr int cyrix = 2;

constexpr int passes = 20;
constexpr int counter_reads = 1000;
} // namespace

CpuInfo::CpuInfo(int core, int probe_set) : CpuInfo(core, probe_set, platform::cpu(), platform::clock()) {}

CpuInfo::CpuInfo(int core, int probe_set, const platform::Cpu& cpu, const platform::Clock& clock)
{
    if (core < 0)
    {
        probe(probe_set, cpu, clock);
        return;
    }
    // A binding that fails leaves the record with its initial values.
    cpu.run_on_core(core, [&] { probe(probe_set, cpu, clock); });
}

void CpuInfo::probe(int probe_set, const platform::Cpu& cpu, const platform::Clock& clock)
{
    // The alignment-check flag came with the 486, so a processor that cannot toggle it stays class
    // 3 and is not asked for CPUID. Later processors are all class 4 here.
    class_ = 3;
    bool has_cpuid = false;
    if (cpu.alignment_flag_toggles())
    {
        class_ = 4;
        has_cpuid = cpu.has_cpuid();
    }
    if (class_ == 4 && has_cpuid && cpu.division_keeps_flags())
        vendor_hint_ = cyrix;

    // Measuring the frequency needs the table too, since the timestamp bit comes from leaf 1.
    if (has_cpuid && (probe_set & (probe_identification | probe_frequency)) != 0)
    {
        const uint32_t highest = cpu.cpuid(0).eax;
        // If the allocation fails, table_ stays null and the features come from the FPU test
        // alone. A highest leaf of 0 leaves a table without leaves: leaf1_edx then gives 0 and
        // vendor() the hint.
        table_.reset(new (std::nothrow) CpuidTable);
        if (table_ && highest > 0)
        {
            table_->highest_leaf = highest;
            // A bogus maximum must not make the table huge: real processors stay far below this.
            const uint32_t stored = highest < 0xFF ? highest : 0xFF;
            // The bound is inclusive, so a leaf's number is its index; at most 256 are stored,
            // while highest_leaf keeps the reported figure.
            for (uint32_t leaf = 0; leaf <= stored; ++leaf)
            {
                const platform::CpuidLeaf r = cpu.cpuid(leaf);
                table_->leaves.push_back({r.eax, r.ebx, r.edx, r.ecx});
            }
        }
    }
    // Must run before the measurement, which reads the timestamp bit set here.
    derive_features(cpu);

    if (probe_set & probe_frequency)
        frequency_ = measure_frequency(features_, cpu, clock);
}

uint32_t CpuInfo::leaf1_edx() const
{
    return table_ && table_->leaves.size() > 1 ? table_->leaves[1][2] : 0;
}

void CpuInfo::derive_features(const platform::Cpu& cpu)
{
    features_ &= static_cast<uint8_t>(~(fpu | timestamp_counter | fast_system_call | fxsave | sse));
    if (!table_)
    {
        if (cpu.fpu_answers())
            features_ |= fpu;
        return;
    }
    const uint32_t edx = leaf1_edx();
    if (edx & edx_fpu)
        features_ |= fpu;
    // The processor may have the counter while the system forbids reading it, so one trial read
    // must succeed as well.
    if ((edx & edx_tsc) && cpu.read_timestamp())
        features_ |= timestamp_counter;
    if (edx & edx_sysenter)
    {
        bool usable = true;
        // Signature 0x612 is family 6, model 1, stepping 2 and is refused; 0x619 has stepping 9
        // and passes.
        const uint32_t eax = table_->leaves[1][0];
        const uint32_t family = (eax >> 8) & 0xF;
        const uint32_t model = (eax >> 4) & 0xF;
        const uint32_t stepping = eax & 0xF;
        // Early Pentium Pro parts report SYSENTER without supporting it.
        if (vendor() == intel && family == 6 && model < 3)
            usable = stepping > 2;
        if (usable)
            features_ |= fast_system_call;
    }
    if (edx & edx_sse)
    {
        if (edx & edx_fxsave)
            features_ |= fxsave;
        // The CPUID bit alone does not show that the system has enabled SSE, so the instructions
        // are tried.
        if (cpu.sse_runs())
            features_ |= sse;
    }
}

uint64_t CpuInfo::measure_frequency(uint8_t features, const platform::Cpu& cpu, const platform::Clock& clock)
{
    const int64_t counter_frequency = clock.counter_frequency();
    if (!(features & timestamp_counter) || counter_frequency <= 0)
        return fallback_frequency;

    uint64_t sum = 0;
    for (int pass = 0; pass < passes; ++pass)
    {
        // Both ends read the clock first and the timestamp second, so the two intervals are
        // shifted alike and cover about the same time.
        const int64_t q0 = clock.counter();
        const std::optional<uint64_t> t0 = cpu.read_timestamp();
        int64_t q1 = q0;
        for (int i = 0; i < counter_reads; ++i)
            q1 = clock.counter();
        const std::optional<uint64_t> t1 = cpu.read_timestamp();
        // A counter that did not move or a failed read ends the measurement.
        if (!t0 || !t1 || q1 == q0)
            return fallback_frequency;
        // Timestamp ticks per counter tick, scaled to a second: 150000 ticks over 50 counts of a
        // 1000000 Hz counter give 3000000000. Multiplying first keeps the precision that an early
        // integer division would lose.
        sum += (*t1 - *t0) * static_cast<uint64_t>(counter_frequency) / static_cast<uint64_t>(q1 - q0);
    }
    return sum / passes;
}

std::string CpuInfo::vendor_string() const
{
    if (!table_ || table_->leaves.empty())
        return {};
    const auto& leaf0 = table_->leaves[0];
    char text[12];
    // Each register holds four characters, lowest byte first: EBX 0x756E6547 gives "Genu". The
    // table's order of EBX, EDX, ECX is the order of the text.
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            text[i * 4 + b] = static_cast<char>((leaf0[i + 1] >> (8 * b)) & 0xFF);
    // text has no terminating zero, so the length must be passed.
    return std::string(text, sizeof text);
}

int CpuInfo::vendor() const
{
    if (!table_ || table_->leaves.empty())
        return vendor_hint_;
    return vendor_code(vendor_string());
}

int CpuInfo::vendor_code(const std::string& vendor)
{
    struct Entry
    {
        const char* text;
        int code;
    };
    static constexpr Entry table[] = {
        {"GenuineIntel", 0}, {"AuthenticAMD", 1}, {"AMD ISBETTER", 1},
        {"CyrixInstead", 2}, {"CentaurHauls", 3}, {"UMC UMC UMC ", 4},
        {"NexGenDriven", 5}, {"RiseRiseRise", 6}, {"GenuineTMx86", 7},
    };
    for (const Entry& e : table)
        if (vendor == e.text)
            return e.code;
    return -1;
}

const CpuInfo& cpu_info()
{
    static const CpuInfo info(0, CpuInfo::probe_identification | CpuInfo::probe_frequency);
    return info;
}

} // namespace tavok
