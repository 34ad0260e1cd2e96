#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class Clock;
class Cpu;
} // namespace platform

namespace tavok
{

// What the processor is and how fast its time-stamp counter runs, found once by a probe.
class CpuInfo
{
public:
    // Feature bits.
    static constexpr uint8_t fpu = 1;
    static constexpr uint8_t timestamp_counter = 2;
    static constexpr uint8_t fast_system_call = 4;
    static constexpr uint8_t fxsave = 8;
    static constexpr uint8_t sse = 16;

    // Probe set bits.
    static constexpr int probe_identification = 1;
    static constexpr int probe_frequency = 2;

    // Ticks per second reported when the counter cannot be measured.
    static constexpr uint64_t fallback_frequency = 100000000;

    // The basic CPUID leaves, registers in the order EAX, EBX, EDX, ECX.
    struct CpuidTable
    {
        uint32_t highest_leaf = 0;
        std::vector<std::array<uint32_t, 4>> leaves;
    };

    // Probes the processor: on a thread bound to the core, or on the calling thread when the
    // core is negative. The probe set chooses identification and/or frequency measurement.
    CpuInfo(int core, int probe_set);
    CpuInfo(int core, int probe_set, const platform::Cpu& cpu, const platform::Clock& clock);

    int processor_class() const { return class_; }
    int vendor_hint() const { return vendor_hint_; }
    uint64_t frequency() const { return frequency_; }
    uint8_t features() const { return features_; }
    const CpuidTable* cpuid_table() const { return table_.get(); }

    // The vendor code of the CPUID vendor string (0 Intel, 1 AMD, ...), -1 when unknown,
    // the vendor hint when there is no CPUID table.
    int vendor() const;
    // The 12-character vendor string; empty without a CPUID table.
    std::string vendor_string() const;

    // The code of a 12-character vendor string, -1 for an unknown one.
    static int vendor_code(const std::string& vendor);

private:
    void probe(int probe_set, const platform::Cpu& cpu, const platform::Clock& clock);
    void derive_features(const platform::Cpu& cpu);
    uint32_t leaf1_edx() const;
    static uint64_t measure_frequency(uint8_t features, const platform::Cpu& cpu,
                                      const platform::Clock& clock);

    int class_ = -1;
    int vendor_hint_ = -1;
    uint64_t frequency_ = 0;
    std::unique_ptr<CpuidTable> table_;
    uint8_t features_ = 0;
};

// The process's record, probed on core 0 for features and frequency at the first call.
const CpuInfo& cpu_info();

} // namespace tavok
