#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace tavok
{
struct ProfileNode;
struct ProfileThread;

// The profiling trees of every thread that opened a scope, and their report.
class Profiler
{
public:
    // Label of the scopes that measure the profiler's own cost once per profiler.
    static constexpr char calibration_label[] = "one_profile_time_measure";

    Profiler();
    ~Profiler();
    Profiler(const Profiler&) = delete;
    Profiler& operator=(const Profiler&) = delete;

    // The process-wide profiler that plain scopes use.
    static Profiler& process();

    // Writes every thread's tree, nodes below the threshold (a percentage) left out. Scopes
    // still open are counted up to now. The threads must not be profiling meanwhile.
    void write_report(std::ostream& out, float threshold);
    // Writes the report into a file, replacing it; false when it cannot be written.
    bool write_report(const std::string& path, float threshold);

    // This thread's record, created on first use.
    ProfileThread& thread_record();
    // Ticks one scope costs beyond what it measures of itself.
    uint64_t per_scope_overhead() const { return per_scope_overhead_.load(std::memory_order_relaxed); }
    // Measures the per-scope cost the first time it is called, inside the node's scope.
    void calibrate_once(ProfileNode& node);

private:
    const uint64_t id_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<ProfileThread>> threads_;
    std::atomic<bool> calibrated_{false};
    std::atomic<uint64_t> per_scope_overhead_{0};
};

// Writes the process profiler's report to "profile.log" in the current folder.
bool write_profile_report(float threshold);

} // namespace tavok
