/*
 * Checks how CPU details and clock readings are derived, with the processor and the clock replaced
 * by fakes. A test fills a FakeCpu with CPUID leaves and switches, builds a CpuInfo that probes it
 * in its constructor, and then reads the stored results. The FakeCpu must therefore be set up
 * before the CpuInfo is built; changing it later affects the next CpuInfo, not the existing one.
 * The Clock tests at the end pass such a CpuInfo on to the clock functions, which choose between
 * the time-stamp counter, the platform counter and the tick count.
 */
#include "tavok/diag/CpuInfo.h"

#include "platform/system/Clock.h"
#include "platform/system/FakeCpu.h"
#include "tavok/diag/Clock.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

using tavok::CpuInfo;

// Leaf 0 holding the highest leaf and the vendor string in EBX, EDX, ECX.
platform::CpuidLeaf vendor_leaf(const char* vendor, uint32_t highest = 1)
{
    platform::CpuidLeaf leaf;
    leaf.eax = highest;
    // The text is cut into three blocks of four bytes, so "GenuineIntel" becomes "Genu" in EBX,
    // "ineI" in EDX and "ntel" in ECX. The vendor must have at least 12 characters, because 12
    // bytes are read whatever its length.
    std::memcpy(&leaf.ebx, vendor, 4);
    std::memcpy(&leaf.edx, vendor + 4, 4);
    std::memcpy(&leaf.ecx, vendor + 8, 4);
    return leaf;
}

platform::CpuidLeaf signature_leaf(uint32_t family, uint32_t model, uint32_t stepping, uint32_t edx)
{
    platform::CpuidLeaf leaf;
    // Family 6, model 1, stepping 3 gives 0x613. The parts are not masked, so a model or stepping
    // above 15 would spill into the field to its left.
    leaf.eax = (family << 8) | (model << 4) | stepping;
    leaf.edx = edx;
    return leaf;
}

// A counter that moves by one on every read, so that a measurement divides by a known amount.
class CountingClock final : public platform::Clock
{
public:
    explicit CountingClock(int64_t frequency) : frequency_(frequency) {}
    uint32_t milliseconds() const override { return 0; }
    // An arbitrary fixed value, distinct from milliseconds(), by which the last fallback of
    // clock_now can be recognised.
    uint32_t tick_count() const override { return 77; }
    int64_t counter() const override { return ++reads_; }
    int64_t counter_frequency() const override { return frequency_; }

private:
    int64_t frequency_;
    // Mutable because counter() is const in the interface yet has to advance.
    mutable int64_t reads_ = 0;
};

// Vendor strings map to small codes, two AMD spellings sharing code 1. A string outside the known
// set gives -1, but the text itself is still kept.
TEST(CpuInfo, VendorCodes)
{
    const struct
    {
        const char* vendor;
        int code;
    } cases[] = {
        {"GenuineIntel", 0}, {"AuthenticAMD", 1},  {"AMD ISBETTER", 1}, {"CyrixInstead", 2},
        {"CentaurHauls", 3}, {"UMC UMC UMC ", 4},  {"NexGenDriven", 5}, {"RiseRiseRise", 6},
        {"GenuineTMx86", 7}, {"HygonGenuine", -1},
    };
    for (const auto& c : cases)
    {
        platform::FakeCpu cpu;
        // vendor_leaf announces 1 as the highest leaf by default, so a second leaf is supplied,
        // though its content does not matter here.
        cpu.leaves = {vendor_leaf(c.vendor), {}};
        const CpuInfo info(-1, CpuInfo::probe_identification, cpu, platform::FakeClock());
        EXPECT_EQ(info.vendor(), c.code) << c.vendor;
        EXPECT_EQ(info.vendor_string(), c.vendor);
    }
}

// The division test gives 2, the same code as "CyrixInstead". It decides the vendor when no leaf
// was stored, even though leaf 0 here spells out another vendor.
TEST(CpuInfo, WithoutCpuidTheVendorIsTheDivisionHint)
{
    platform::FakeCpu cpu;
    cpu.cyrix_division = true;
    cpu.cpuid_present = true;
    cpu.leaves = {vendor_leaf("GenuineIntel", 0)};
    const CpuInfo info(-1, CpuInfo::probe_identification, cpu, platform::FakeClock());
    EXPECT_EQ(info.vendor_hint(), 2);
    EXPECT_EQ(info.vendor(), 2) << "highest leaf 0 stores no leaf";

    // The division switch stays on, so the hint of -1 below can come only from the missing CPUID.
    cpu.cpuid_present = false;
    const CpuInfo no_cpuid(-1, CpuInfo::probe_identification, cpu, platform::FakeClock());
    EXPECT_EQ(no_cpuid.cpuid_table(), nullptr);
    EXPECT_EQ(no_cpuid.vendor_hint(), -1) << "the division test needs CPUID";
    EXPECT_EQ(no_cpuid.processor_class(), 4);
}

// A processor whose alignment flag cannot be toggled is class 3 and gets no CPUID table. Its
// feature set then rests on the separate test for a floating-point unit.
TEST(CpuInfo, ProcessorClassFromTheAlignmentFlag)
{
    platform::FakeCpu cpu;
    cpu.alignment_toggles = false;
    cpu.fpu = false;
    const CpuInfo old(-1, CpuInfo::probe_identification, cpu, platform::FakeClock());
    EXPECT_EQ(old.processor_class(), 3);
    EXPECT_EQ(old.cpuid_table(), nullptr) << "a 386 has no CPUID";
    EXPECT_EQ(old.features(), 0);

    cpu.fpu = true;
    const CpuInfo with_fpu(-1, CpuInfo::probe_identification, cpu, platform::FakeClock());
    EXPECT_EQ(with_fpu.features(), CpuInfo::fpu) << "without a table the unit test decides";
}

// A feature bit in EDX is not enough by itself: the vendor, the signature or a trial run can still
// veto it, and each row isolates one such condition.
TEST(CpuInfo, FeaturesFromLeafOne)
{
    // Bit positions in EDX of leaf 1, kept apart from the CpuInfo flags of similar name, which
    // have values of their own.
    constexpr uint32_t fpu = 1, tsc = 1 << 4, sep = 1 << 11, fxsr = 1 << 24, sse = 1 << 25;
    const struct
    {
        const char* vendor;
        uint32_t family, model, stepping, edx;
        bool tsc_readable, sse_runs;
        uint8_t features;
    } cases[] = {
        // An early Pentium Pro reports SYSENTER without supporting it.
        {"GenuineIntel", 6, 1, 2, sep, true, true, 0},
        {"GenuineIntel", 6, 1, 3, sep, true, true, CpuInfo::fast_system_call},
        {"GenuineIntel", 6, 3, 0, sep, true, true, CpuInfo::fast_system_call},
        {"AuthenticAMD", 6, 1, 2, sep, true, true, CpuInfo::fast_system_call},
        {"GenuineIntel", 6, 8, 1, fpu | tsc, true, true, CpuInfo::fpu | CpuInfo::timestamp_counter},
        {"GenuineIntel", 6, 8, 1, fpu | tsc, false, true, CpuInfo::fpu},
        {"GenuineIntel", 6, 8, 1, sse | fxsr, true, true, CpuInfo::fxsave | CpuInfo::sse},
        {"GenuineIntel", 6, 8, 1, sse | fxsr, true, false, CpuInfo::fxsave},
        {"GenuineIntel", 6, 8, 1, fxsr, true, true, 0},
    };
    for (const auto& c : cases)
    {
        platform::FakeCpu cpu;
        // With the unit test switched off, the fpu flag can come only from bit 0 of the leaf.
        cpu.fpu = false;
        cpu.leaves = {vendor_leaf(c.vendor), signature_leaf(c.family, c.model, c.stepping, c.edx)};
        // Where the row says the counter is not readable, the function stays unset, and the TSC
        // bit in EDX must then be ignored.
        if (c.tsc_readable)
            cpu.timestamp = [] { return uint64_t{5}; };
        cpu.sse = c.sse_runs;
        const CpuInfo info(-1, CpuInfo::probe_identification, cpu, platform::FakeClock());
        EXPECT_EQ(info.features(), c.features)
            << c.vendor << " family " << c.family << " model " << c.model << " stepping " << c.stepping;
    }
}

// The fake leaf is filled as EAX, EBX, ECX, EDX, while the table swaps the last two, so {5, 6, 7,
// 8} is stored as {5, 6, 8, 7}. A highest leaf of 2 means three entries, since leaf 0 counts.
TEST(CpuInfo, TableKeepsRegistersInEaxEbxEdxEcxOrder)
{
    platform::FakeCpu cpu;
    cpu.leaves = {vendor_leaf("GenuineIntel", 2), {1, 2, 3, 4}, {5, 6, 7, 8}};
    const CpuInfo info(-1, CpuInfo::probe_identification, cpu, platform::FakeClock());
    ASSERT_NE(info.cpuid_table(), nullptr);
    EXPECT_EQ(info.cpuid_table()->highest_leaf, 2u);
    ASSERT_EQ(info.cpuid_table()->leaves.size(), 3u);
    EXPECT_EQ(info.cpuid_table()->leaves[2], (std::array<uint32_t, 4>{5, 6, 8, 7}));
}

TEST(CpuInfo, ProbeRunsOnTheBoundCoreOrNotAtAll)
{
    platform::FakeCpu cpu;
    cpu.leaves = {vendor_leaf("GenuineIntel"), {}};
    const CpuInfo bound(5, CpuInfo::probe_identification, cpu, platform::FakeClock());
    EXPECT_EQ(cpu.bound_core, 5);
    EXPECT_EQ(bound.processor_class(), 4);

    // When binding fails, both requested probes are skipped and the results keep their "unknown"
    // values. The frequency is then 0 and not the fallback, which belongs to a probe that ran but
    // could not measure.
    cpu.can_bind = false;
    const CpuInfo unbound(0, CpuInfo::probe_identification | CpuInfo::probe_frequency, cpu,
                          platform::FakeClock());
    EXPECT_EQ(unbound.processor_class(), -1);
    EXPECT_EQ(unbound.vendor_hint(), -1);
    EXPECT_EQ(unbound.frequency(), 0u);
    EXPECT_EQ(unbound.cpuid_table(), nullptr);
}

TEST(CpuInfo, FrequencyMeasuredAgainstTheCounter)
{
    platform::FakeCpu cpu;
    // Bit 4 of EDX announces the time-stamp counter that this measurement reads.
    cpu.leaves = {vendor_leaf("GenuineIntel"), signature_leaf(6, 8, 1, 1 << 4)};
    // Between the two stamps of a pass the counter moves by 1000 reads and the stamp by 300000:
    // 300 stamps per counter tick at one million counter ticks per second.
    const CountingClock counter(1000000);
    uint64_t stamp = 0;
    // Captures stamp by reference, so it must not be called after stamp has gone out of scope.
    cpu.timestamp = [&]() -> std::optional<uint64_t>
    {
        stamp += 300000;
        return stamp;
    };
    const CpuInfo info(-1, CpuInfo::probe_frequency, cpu, counter);
    // 300000 stamps / 1000 ticks * 1000000 ticks per second = 300000000.
    EXPECT_EQ(info.frequency(), 300000000u);
}

TEST(CpuInfo, FrequencyFallsBackWhenItCannotBeMeasured)
{
    platform::FakeCpu cpu;
    cpu.leaves = {vendor_leaf("GenuineIntel"), signature_leaf(6, 8, 1, 1 << 4)};
    // A constant stamp, readable but never advancing.
    cpu.timestamp = [] { return uint64_t{42}; };

    // The counter does not move between reads: the division would fault.
    const CpuInfo still(-1, CpuInfo::probe_frequency, cpu, platform::FakeClock());
    EXPECT_EQ(still.frequency(), CpuInfo::fallback_frequency);

    // No usable time-stamp counter.
    cpu.timestamp = nullptr;
    const CpuInfo no_tsc(-1, CpuInfo::probe_frequency, cpu, CountingClock(1000000));
    EXPECT_EQ(no_tsc.frequency(), CpuInfo::fallback_frequency);
}

// A time value makes sense only with the frequency of the counter it came from, so clock_now and
// clock_frequency must choose the same source for the same CpuInfo.
TEST(Clock, EachCounterComesWithItsOwnFrequency)
{
    platform::FakeCpu cpu;
    cpu.leaves = {vendor_leaf("GenuineIntel"), signature_leaf(6, 8, 1, 1 << 4)};
    const CountingClock counter(1000000);
    uint64_t stamp = 0;
    cpu.timestamp = [&]() -> std::optional<uint64_t> { return stamp += 300000; };
    const CpuInfo with_tsc(-1, CpuInfo::probe_frequency, cpu, counter);
    EXPECT_EQ(tavok::clock_frequency(with_tsc, counter), 300000000u);
    // Computed before the call: clock_now has to take exactly one new stamp, 300000 beyond the
    // last.
    const uint64_t expected = stamp + 300000;
    EXPECT_EQ(tavok::clock_now(with_tsc, cpu, counter), expected);

    // Cleared before the next CpuInfo is built, since the choice of source follows from what that
    // probe found.
    cpu.timestamp = nullptr;
    const CpuInfo no_tsc(-1, CpuInfo::probe_frequency, cpu, counter);
    // At 1000 ms and a million ticks per second the counter stands at 1000000, so frequency and
    // time happen to be equal here.
    platform::FakeClock fake(1000);
    EXPECT_EQ(tavok::clock_frequency(no_tsc, fake), 1000000u) << "the counter's own frequency";
    EXPECT_EQ(tavok::clock_now(no_tsc, cpu, fake), 1000000u);

    // A counter frequency of 0 marks the platform counter as unusable. The tick count takes over,
    // with 1000 units per second.
    const CountingClock broken(0);
    EXPECT_EQ(tavok::clock_frequency(no_tsc, broken), 1000u);
    EXPECT_EQ(tavok::clock_now(no_tsc, cpu, broken), 77u) << "milliseconds of the tick count";
}

TEST(Clock, ProcessClockFollowsTheInstalledClock)
{
    platform::FakeClock fake(500);
    platform::set_clock(&fake);
    const uint64_t before = tavok::clock_now();
    fake.advance_ms(20);
    const uint64_t after = tavok::clock_now();
    const uint64_t frequency = tavok::clock_frequency();
    // The installed clock is a local object, so it is removed before the test can end and leave
    // the global pointer dangling.
    platform::set_clock(nullptr);
    // Dividing by the frequency turns ticks back into milliseconds: at a million ticks per second,
    // 20000 * 1000 / 1000000 = 20.
    EXPECT_EQ((after - before) * 1000 / frequency, 20u);
    EXPECT_EQ(tavok::cached_clock_frequency(), tavok::cached_clock_frequency());
}

} // namespace
