/*
 * Keeps the thresholds that decide which log lines pass: one record per channel name in a table,
 * and two special records outside it for "!" and "*". log_lock() guards the table, while the
 * fields of a record are relaxed atomics that filtering reads without it.
 */
#include "tavok/log/LogChannelFlags.h"

#include "tavok/log/LogLock.h"

#include <algorithm>
#include <unordered_map>

namespace tavok
{
namespace
{
// Records live as long as the process and never move: channels keep plain pointers to them.
std::unordered_map<std::string, LogChannelFlags>& table()
{
    static std::unordered_map<std::string, LogChannelFlags> records;
    return records;
}
} // namespace

// Starts each kind at the highest level, so a fresh record filters nothing until it is lowered.
LogChannelFlags::LogChannelFlags()
{
    for (auto& t : threshold_)
        t.store(log_level_max, std::memory_order_relaxed);
}

// Copies field by field, since atomics have no copy of their own; a concurrent reader may see old
// and new fields mixed.
void LogChannelFlags::copy_from(const LogChannelFlags& other)
{
    suspend_count.store(other.suspend_count.load(std::memory_order_relaxed), std::memory_order_relaxed);
    for (std::size_t k = 0; k < threshold_.size(); ++k)
        threshold_[k].store(other.threshold_[k].load(std::memory_order_relaxed), std::memory_order_relaxed);
    is_default_.store(true, std::memory_order_relaxed);
}

void LogChannelFlags::set(unsigned kind_mask, int64_t value, bool raising)
{
    // lower(mask, INT32_MIN) asks for one less than the type can hold; the 64-bit value is pinned
    // to INT32_MIN here instead of wrapping around.
    const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    for (std::size_t k = 0; k < threshold_.size(); ++k)
    {
        if (!(kind_mask & (1u << k)))
            continue;
        const int32_t old = threshold_[k].load(std::memory_order_relaxed);
        const int32_t now = raising ? std::max(old, clamped) : std::min(old, clamped);
        // A call that changes nothing leaves the record marked default.
        if (now != old)
        {
            threshold_[k].store(now, std::memory_order_relaxed);
            is_default_.store(false, std::memory_order_relaxed);
        }
    }
}

void LogChannelFlags::raise(unsigned kind_mask, int32_t n)
{
    set(kind_mask, n, true);
}

void LogChannelFlags::lower(unsigned kind_mask, int32_t n)
{
    set(kind_mask, static_cast<int64_t>(n) - 1, false);
}

LogChannelFlags& log_global_filter()
{
    static LogChannelFlags filter;
    return filter;
}

LogChannelFlags& log_default_flags()
{
    static LogChannelFlags defaults;
    return defaults;
}

LogChannelFlags* find_log_channel_flags(const std::string& name)
{
    if (name == "!")
        return &log_global_filter();
    if (name == "*")
        return &log_default_flags();
    std::lock_guard guard(log_lock());
    const auto found = table().find(name);
    return found == table().end() ? nullptr : &found->second;
}

LogChannelFlags& get_log_channel_flags(const std::string& name)
{
    if (LogChannelFlags* found = find_log_channel_flags(name))
        return *found;
    std::lock_guard guard(log_lock());
    // Another thread may have added the name since the lookup released the lock; try_emplace then
    // returns that record and leaves it untouched.
    return table().try_emplace(name, log_default_flags()).first->second;
}

void copy_log_defaults_to_table()
{
    std::lock_guard guard(log_lock());
    for (auto& [name, record] : table())
        record = log_default_flags();
}

} // namespace tavok
