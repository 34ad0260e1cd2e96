#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace tavok
{

// Kinds of log lines; each has a bit in a kind mask.
enum LogKind : int
{
    log_error = 0,
    log_warning = 1,
    log_info = 2
};

constexpr unsigned log_error_bit = 1;
constexpr unsigned log_warning_bit = 2;
constexpr unsigned log_info_bit = 4;
constexpr unsigned log_all_kinds = 7;

constexpr int32_t log_level_max = 2147483647;

// The thresholds of one channel name. Fields are atomic because lines are filtered without a
// lock while the level file or the start-up switch may change them.
class LogChannelFlags
{
public:
    LogChannelFlags();
    // A copy takes every field and is marked default again.
    LogChannelFlags(const LogChannelFlags& other) { copy_from(other); }
    LogChannelFlags& operator=(const LogChannelFlags& other)
    {
        copy_from(other);
        return *this;
    }

    // Whether a line of the kind at the level passes this record.
    bool passes(LogKind kind, int32_t level) const
    {
        return suspend_count.load(std::memory_order_relaxed) <= 0 &&
               threshold_[kind].load(std::memory_order_relaxed) >= level;
    }

    // Each threshold in the mask becomes at least n.
    void raise(unsigned kind_mask, int32_t n);
    // Each threshold in the mask becomes at most n - 1.
    void lower(unsigned kind_mask, int32_t n);

    int32_t threshold_of(LogKind kind) const { return threshold_[kind].load(std::memory_order_relaxed); }
    bool is_default() const { return is_default_.load(std::memory_order_relaxed); }

    std::atomic<int32_t> suspend_count{0};

private:
    void copy_from(const LogChannelFlags& other);
    void set(unsigned kind_mask, int64_t value, bool raising);

    std::atomic<bool> is_default_{true};
    std::array<std::atomic<int32_t>, 3> threshold_;
};

// The global filter "!": every line must also pass it.
LogChannelFlags& log_global_filter();
// The defaults "*": new names start from a copy of them.
LogChannelFlags& log_default_flags();
// "!" and "*" (one character only) give the two special records; other names their table
// record, or null.
LogChannelFlags* find_log_channel_flags(const std::string& name);
// As find, but a missing name gets a new table record copied from the defaults.
LogChannelFlags& get_log_channel_flags(const std::string& name);
// Copies the defaults into every table record.
void copy_log_defaults_to_table();

} // namespace tavok
