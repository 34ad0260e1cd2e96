#include "tavok/log/LogChannel.h"

#include "platform/system/Process.h"
#include "tavok/log/LogFileNames.h"
#include "tavok/log/LogIni.h"
#include "tavok/log/LogLock.h"
#include "tavok/log/LogStream.h"

#include <iostream>
#include <limits>
#include <memory>

namespace tavok
{
namespace
{
LogKind kind_of(unsigned kind_mask)
{
    if (kind_mask & log_error_bit)
        return log_error;
    if (kind_mask & log_warning_bit)
        return log_warning;
    return log_info;
}

std::atomic<bool> g_level_file_pending{true};

// The level file is read at the first line request of the process, before filtering.
// The flag is cleared before reading, so a failing read is not repeated.
void read_level_file_once()
{
    if (g_level_file_pending.load(std::memory_order_acquire) && g_level_file_pending.exchange(false))
        read_log_ini();
}
} // namespace

LogChannel::LogChannel(std::string name, unsigned kind_mask, int32_t default_level)
    : factory_(&global_log), name_(std::move(name)), flags_(&get_log_channel_flags(name_)),
      kind_(kind_of(kind_mask)), default_level_(default_level)
{
}

LogChannel::LogChannel(Unnamed, unsigned kind_mask, int32_t default_level)
    : factory_(&global_log), kind_(kind_of(kind_mask)), default_level_(default_level)
{
}

LogChannel::LogChannel(LogStream& stream, unsigned kind_mask, int32_t default_level)
    : stream_(&stream), kind_(kind_of(kind_mask)), default_level_(default_level)
{
}

bool LogChannel::enabled(LogKind kind, int32_t level) const
{
    if (!log_global_filter().passes(kind, level))
        return false;
    return (flags_ ? *flags_ : log_default_flags()).passes(kind, level);
}

LogLine LogChannel::line_at(int32_t level)
{
    read_level_file_once();
    if (in_log_output() || !enabled(kind_, level))
        return {};
    return make_line(name_, level);
}

LogLine LogChannel::line_named_at(const std::string& name, int32_t level)
{
    read_level_file_once();
    if (in_log_output() || !is_log_channel_enabled(name, kind_, level))
        return {};
    return make_line(name, level);
}

LogLine LogChannel::make_line(const std::string& name, int32_t level)
{
    LogStream* stream = stream_.load(std::memory_order_acquire);
    if (!stream && factory_)
    {
        std::lock_guard guard(log_lock());
        stream = factory_();
        stream_.store(stream, std::memory_order_release);
    }
    if (!stream)
        return {};
    // The buffer's lock is taken without holding the log lock: a thread that keeps a line open
    // and asks for another one then cannot deadlock with a thread making a line.
    auto sentry = std::make_shared<LogStream::Sentry>(*stream);
    stream->buffer().begin_line(name, kind_, level);
    return {stream, std::move(sentry)};
}

LogLine log_line(LogChannel& channel, const char* text)
{
    LogLine line = channel.line();
    line << text;
    return line;
}

LogStream* global_log()
{
    std::lock_guard guard(log_lock());
    static const std::unique_ptr<LogStream> stream = []
    {
        std::ostream* debugger = platform::process().debugger_attached() ? &std::cerr : nullptr;
        return std::make_unique<LogStream>(log_file_name().c_str(), open_mode::out | open_mode::trunc,
                                           debugger);
    }();
    return stream.get();
}

bool is_log_enabled(LogKind kind, int32_t level)
{
    std::lock_guard guard(log_lock());
    return log_global_filter().passes(kind, level);
}

bool is_log_channel_enabled(const std::string& name, LogKind kind, int32_t level)
{
    std::lock_guard guard(log_lock());
    if (!log_global_filter().passes(kind, level))
        return false;
    const LogChannelFlags* flags = find_log_channel_flags(name);
    return (flags ? *flags : log_default_flags()).passes(kind, level);
}

void set_log_thresholds(unsigned kind_mask, int32_t n)
{
    std::lock_guard guard(log_lock());
    log_global_filter().lower(kind_mask, n);
    log_default_flags().lower(kind_mask, n);
}

void switch_log_off()
{
    switch_log_off(log_ini_file_name());
}

void switch_log_off(const std::string& level_file)
{
    set_log_thresholds(log_error_bit | log_warning_bit | log_info_bit,
                       std::numeric_limits<int32_t>::min() + 1);
    // A level file read before the switch was overruled by it; one not read yet is read at the
    // first line request, after the switch.
    if (!g_level_file_pending.load(std::memory_order_acquire))
        read_log_ini(level_file);
}

LogChannel default_error_log(LogChannel::Unnamed{}, log_error_bit);
LogChannel default_warning_log(LogChannel::Unnamed{}, log_warning_bit);
LogChannel default_info_log(LogChannel::Unnamed{}, log_info_bit);

} // namespace tavok
