/*
 * Collects the characters of a log line in a put area and, on overflow, flush or a change of
 * channel, formats them and sends them out. The path is emit, then format, which fills the output
 * block through put and put_spaces, then write_output, which passes the block to the debugger
 * output and to either the held text or the file. begin_line sets the prefix and kind that this
 * path uses, so it has to come before the text, and end_line after it. Those two and the stream
 * overrides take no lock: the caller holds lock() for the whole line, as LogStream::Sentry does.
 */
#include "tavok/log/LogFileBuf.h"

#include "tavok/fs/Folders.h"

#include <algorithm>
#include <cstring>

namespace tavok
{
namespace
{
// A depth for each thread, so leaving an inner scope does not end an outer one, and other threads'
// lines are unaffected.
thread_local int t_output_depth = 0;

struct OutputScope
{
    OutputScope() { ++t_output_depth; }
    ~OutputScope() { --t_output_depth; }
};
} // namespace

bool in_log_output()
{
    return t_output_depth > 0;
}

LogFileBuf::LogFileBuf(std::ostream* debugger_output) : debugger_output_(debugger_output) {}

LogFileBuf::~LogFileBuf()
{
    // The last lines of a run are the ones that explain how it ended: they reach the file too.
    emit(traits_type::eof());
    file_.close();
}

std::string LogFileBuf::opened_path() const
{
    std::lock_guard guard(lock_);
    return file_.path();
}

bool LogFileBuf::open(const char* name, unsigned mode)
{
    file_name_ = name ? name : "";
    mode_ = file_name_.empty() ? 0 : mode;
    return true;
}

void LogFileBuf::begin_line(const std::string& channel_name, LogKind kind, int32_t level)
{
    // This comes before the fields change, because emission formats with prefix_ and chooses the
    // debugger output by kind_. Text of the same channel and kind stays buffered and later goes
    // out with the new line under one prefix.
    if (pptr() != pbase() && (kind != kind_ || channel_name != channel_name_))
        emit(traits_type::eof());
    channel_name_ = channel_name;
    kind_ = kind;
    level_ = level;
    prefix_ = "[" + channel_name + "] ";
    if (kind == log_error)
        prefix_ += "error: ";
    else if (kind == log_warning)
        prefix_ += "warning: ";
    prefix_pending_ = true;
    indent_pending_ = false;
    line_start_ = written();
}

void LogFileBuf::end_line()
{
    if (written() == line_start_)
        return;
    // Taken before sputc, which itself puts a character into the buffer.
    const bool buffered = pptr() != pbase();
    if ((buffered ? pptr()[-1] : last_emitted_) == '\n')
        return;
    sputc('\n');
    // The line's text already went out under its prefix: its newline goes after it now, or the
    // next line would take it for the start of its own text.
    if (!buffered)
        emit(traits_type::eof());
}

void LogFileBuf::allocate_buffer()
{
    // A second setp would reset the put area and lose the text waiting in it.
    if (buffer_)
        return;
    buffer_size_ = page_size();
    buffer_ = std::make_unique<char[]>(buffer_size_);
    output_ = std::make_unique<char[]>(buffer_size_);
    // Room is left for the character that overflows and a terminator.
    setp(buffer_.get(), buffer_.get() + buffer_size_ - 2);
}

void LogFileBuf::reserve()
{
    std::lock_guard guard(lock_);
    // Mode 0, set when there is no file name, leaves the stream without buffers and without a
    // file.
    if (!(mode_ & open_mode::out))
        return;
    allocate_buffer();
    const OutputScope scope;
    if (!held_ && !file_.is_open() && !file_name_.empty())
        open_file();
}

void LogFileBuf::hold_file()
{
    std::lock_guard guard(lock_);
    held_ = true;
}

void LogFileBuf::release_file()
{
    std::lock_guard guard(lock_);
    // Cleared before reserve, which opens no file while it is set. The mutex is recursive, so
    // reserve can take it again.
    held_ = false;
    reserve();
    if (file_.is_open() && !held_text_.empty())
    {
        const OutputScope scope;
        // The kept text was formatted when it was emitted, so it goes to the file directly. If the
        // file could not be opened, the text is dropped below.
        file_.write(held_text_.data(), held_text_.size());
    }
    held_text_.clear();
    held_text_.shrink_to_fit();
}

LogFileBuf::int_type LogFileBuf::overflow(int_type c)
{
    if (!(mode_ & open_mode::out))
        return traits_type::eof();
    // The put area is empty until the first character arrives, which therefore lands here and only
    // needs storing.
    if (!buffer_)
    {
        allocate_buffer();
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    return emit(c);
}

int LogFileBuf::sync()
{
    return traits_type::eq_int_type(emit(traits_type::eof()), traits_type::eof()) ? -1 : 0;
}

void LogFileBuf::open_file()
{
    // Clearing the name keeps later emissions from searching the folders again after a failure.
    if (!open_in_folders(file_, file_name_, mode_))
        file_name_.clear();
}

void LogFileBuf::write_output()
{
    if (output_used_ == 0)
        return;
    if (debugger_output_ && kind_ != log_info)
    {
        debugger_output_->write(output_.get(), static_cast<std::streamsize>(output_used_));
        debugger_output_->flush();
    }
    // Held text counts as written, so the stream does not report a failure while the file is held.
    if (held_)
    {
        held_text_.append(output_.get(), output_used_);
        output_written_ += output_used_;
    }
    else if (file_.is_open())
        output_written_ += file_.write(output_.get(), output_used_);
    output_used_ = 0;
}

void LogFileBuf::put(const char* data, std::size_t size)
{
    while (size > 0)
    {
        // A full block is written only when more text follows. With a block of 4096 and 4090 used,
        // 10 characters go in as 6, then a write, then 4.
        if (output_used_ == buffer_size_)
            write_output();
        const std::size_t part = std::min(size, buffer_size_ - output_used_);
        std::memcpy(output_.get() + output_used_, data, part);
        output_used_ += part;
        data += part;
        size -= part;
    }
}

void LogFileBuf::put_spaces(std::size_t count)
{
    while (count > 0)
    {
        if (output_used_ == buffer_size_)
            write_output();
        const std::size_t part = std::min(count, buffer_size_ - output_used_);
        std::memset(output_.get() + output_used_, ' ', part);
        output_used_ += part;
        count -= part;
    }
}

void LogFileBuf::format(const char* text, const char* end)
{
    if (prefix_pending_)
    {
        put(prefix_.data(), prefix_.size());
        prefix_pending_ = false;
    }
    else if (indent_pending_)
    {
        put_spaces(prefix_.size());
        indent_pending_ = false;
    }
    // Indents continuation lines to the width of the prefix: with "[net] " the text "a\nb\n"
    // becomes "[net] a\n", then six spaces and "b\n". After the last newline the indent waits in
    // indent_pending_, since no more text may come.
    while (text != end)
    {
        const char* newline =
            static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
        const char* stop = newline ? newline + 1 : end;
        put(text, static_cast<std::size_t>(stop - text));
        if (newline && stop != end)
            put_spaces(prefix_.size());
        text = stop;
    }
    // Reading end[-1] needs text that is not empty; emit returns early otherwise.
    if (end[-1] == '\n')
        indent_pending_ = true;
}

LogFileBuf::int_type LogFileBuf::emit(int_type c)
{
    const bool has_char = !traits_type::eq_int_type(c, traits_type::eof());
    // With no character given, success is reported as 0, because end-of-file would mean failure.
    const int_type done = has_char ? c : 0;
    if (!buffer_)
        return done;
    // The put area always leaves a slot free for the character that caused the emission.
    char* const text = pbase();
    char* end = pptr();
    if (has_char)
        *end++ = traits_type::to_char_type(c);
    if (end == text)
        return done;
    emitted_ += static_cast<std::size_t>(end - text);
    last_emitted_ = end[-1];

    // Lines the file layer reports while the log writes its own file are dropped here.
    const OutputScope scope;
    if (!held_ && !file_.is_open() && !file_name_.empty())
        open_file();
    output_written_ = 0;
    format(text, end);
    write_output();
    setp(buffer_.get(), buffer_.get() + buffer_size_ - 2);
    // Some text written, or a debugger output being present, counts as success; otherwise
    // end-of-file makes the stream set its bad state.
    return debugger_output_ || output_written_ > 0 ? done : traits_type::eof();
}

} // namespace tavok
