#include "tavok/log/LogFileBuf.h"

#include "tavok/fs/Folders.h"

namespace tavok
{
namespace
{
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
    // Text not yet emitted is dropped, as a closing log must not write from a destructor.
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
}

LogFileBuf::int_type LogFileBuf::overflow(int_type c)
{
    if (!(mode_ & open_mode::out))
        return traits_type::eof();
    if (!buffer_)
    {
        buffer_size_ = page_size();
        buffer_ = std::make_unique<char[]>(buffer_size_);
        // Room is left for the character that overflows and a terminator.
        setp(buffer_.get(), buffer_.get() + buffer_size_ - 2);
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
    if (!open_in_folders(file_, file_name_, mode_))
        file_name_.clear();
}

std::string LogFileBuf::format(const std::string& text)
{
    std::string output;
    output.reserve(text.size() + prefix_.size() * 2);
    if (prefix_pending_)
    {
        output = prefix_;
        prefix_pending_ = false;
    }
    else if (indent_pending_)
    {
        output.assign(prefix_.size(), ' ');
        indent_pending_ = false;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        output += text[i];
        if (text[i] == '\n' && i + 1 < text.size())
            output.append(prefix_.size(), ' ');
    }
    if (!text.empty() && text.back() == '\n')
        indent_pending_ = true;
    return output;
}

LogFileBuf::int_type LogFileBuf::emit(int_type c)
{
    const bool has_char = !traits_type::eq_int_type(c, traits_type::eof());
    const int_type done = has_char ? c : 0;
    std::string text;
    if (pbase())
        text.assign(pbase(), pptr());
    if (has_char)
        text += traits_type::to_char_type(c);
    if (text.empty())
        return done;
    if (buffer_)
        setp(buffer_.get(), buffer_.get() + buffer_size_ - 2);

    // Lines the file layer reports while the log writes its own file are dropped here.
    const OutputScope scope;
    if (!file_.is_open() && !file_name_.empty())
        open_file();
    const std::string output = format(text);
    if (debugger_output_ && kind_ != log_info)
    {
        debugger_output_->write(output.data(), static_cast<std::streamsize>(output.size()));
        debugger_output_->flush();
    }
    std::size_t written = 0;
    if (file_.is_open())
        written = file_.write(output.data(), output.size());
    return debugger_output_ || written > 0 ? done : traits_type::eof();
}

} // namespace tavok
