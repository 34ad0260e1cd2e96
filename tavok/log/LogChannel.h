#pragma once

#include "tavok/log/LogChannelFlags.h"
#include "tavok/log/LogLine.h"

#include <atomic>
#include <string>

namespace tavok
{

class LogStream;

// A named source of log lines of one kind, usually a global.
class LogChannel
{
public:
    using StreamFactory = LogStream* (*)();

    // A channel on the process log. Kind mask: bit 1 error, else bit 2 warning, else info.
    LogChannel(std::string name, unsigned kind_mask, int32_t default_level = 0);
    // A channel on the process log with the empty name and no record: filtered by the defaults.
    struct Unnamed
    {
    };
    LogChannel(Unnamed, unsigned kind_mask, int32_t default_level = 0);
    // A channel bound to a stream of its own, with an empty name and no record of its own.
    LogChannel(LogStream& stream, unsigned kind_mask, int32_t default_level = 0);
    LogChannel(const LogChannel&) = delete;
    LogChannel& operator=(const LogChannel&) = delete;

    LogLine line() { return line_at(default_level_); }
    LogLine line_at(int32_t level);
    // A line of this channel's kind and stream under another name, filtered by that name.
    LogLine line_named(const std::string& name) { return line_named_at(name, default_level_); }
    LogLine line_named_at(const std::string& name, int32_t level);

    // The filter test of line_at.
    bool enabled(LogKind kind, int32_t level) const;

    const std::string& name() const { return name_; }
    LogKind kind() const { return kind_; }
    // The stream the channel writes to; null until its first line passed.
    LogStream* stream() const { return stream_.load(std::memory_order_acquire); }

private:
    LogLine make_line(const std::string& name, int32_t level);

    std::atomic<LogStream*> stream_{nullptr};
    StreamFactory factory_ = nullptr;
    std::string name_;
    LogChannelFlags* flags_ = nullptr;
    LogKind kind_ = log_info;
    int32_t default_level_ = 0;
};

// A line on the channel at its default level with the text already written.
LogLine log_line(LogChannel& channel, const char* text);

// The process log, created on first use.
LogStream* global_log();

// The global filter alone, under the log lock.
bool is_log_enabled(LogKind kind, int32_t level);
// The global filter and the name's record (or the defaults), under the log lock.
bool is_log_channel_enabled(const std::string& name, LogKind kind, int32_t level);
// Lowers the global filter and the defaults (not the table's records) for the kinds in the mask.
void set_log_thresholds(unsigned kind_mask, int32_t n);
// The start-up switch that turns logging off: every kind of the global filter and the defaults
// goes to the lowest level, and then the level file has its say, so that it can raise the global
// filter and the channels it names again.
void switch_log_off();
// The same with the level file of the given name.
void switch_log_off(const std::string& level_file);

// The channels of the empty name, for lines that name no channel of their own.
extern LogChannel default_error_log;
extern LogChannel default_warning_log;
extern LogChannel default_info_log;

} // namespace tavok
