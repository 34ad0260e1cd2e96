#pragma once

#include "tavok/fs/File.h"
#include "tavok/log/LogChannelFlags.h"

#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace tavok
{

// Formats log lines (channel prefix, kind tag, continuation indent) and writes them to the
// log file, and errors and warnings also to the debugger output when one was given.
class LogFileBuf : public std::streambuf
{
public:
    // The debugger output receives errors and warnings; null when no debugger is attached.
    explicit LogFileBuf(std::ostream* debugger_output);
    ~LogFileBuf() override;

    // Records the name and the open mode; opens nothing yet. No name makes mode 0.
    bool open(const char* name, unsigned mode);
    // Starts a line; text left from another channel or kind is emitted first.
    void begin_line(const std::string& channel_name, LogKind kind, int32_t level);
    // Ends a line: one that wrote text without a final newline gets one, so that the next line
    // starts on its own.
    void end_line();
    // Allocates the buffers and opens the file now (unless it is held), so that writing later
    // allocates nothing: the crash report writes from a signal handler.
    void reserve();
    // Until release_file, the file is neither opened nor replaced and what is written is kept
    // in memory: a copy of the program that finds another one running never releases, so that
    // copy's log and the one of the run before stay as they were.
    void hold_file();
    // Opens the file now (keeping the previous run's) and writes what was kept while held.
    void release_file();

    std::recursive_mutex& lock() { return lock_; }
    // The name given to open; emptied when opening the file failed.
    const std::string& file_name() const { return file_name_; }
    // Where the file was actually placed by the folder search; empty before it was opened.
    std::string opened_path() const;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes the buffered text (and c) out; c, 0 or end-of-file as the stream expects.
    int_type emit(int_type c);
    // Characters written so far, emitted or still buffered.
    std::size_t written() const { return emitted_ + static_cast<std::size_t>(pptr() - pbase()); }
    void open_file();
    void allocate_buffer();
    // Formats the text into the output block (prefix or indent, continuation indents).
    void format(const char* text, const char* end);
    void put(const char* data, std::size_t size);
    void put_spaces(std::size_t count);
    void write_output();

    mutable std::recursive_mutex lock_;
    std::ostream* debugger_output_;
    File file_;
    unsigned mode_ = 0;
    std::string file_name_;
    std::unique_ptr<char[]> buffer_;
    std::size_t buffer_size_ = 0;
    // Formatted text on its way out, written whenever full.
    std::unique_ptr<char[]> output_;
    std::size_t output_used_ = 0;
    std::size_t output_written_ = 0;
    std::string channel_name_;
    LogKind kind_ = log_info;
    int32_t level_ = 0;
    std::string prefix_;
    bool prefix_pending_ = true;
    bool indent_pending_ = false;
    std::size_t emitted_ = 0;
    char last_emitted_ = '\n';
    std::size_t line_start_ = 0;
    bool held_ = false;
    std::string held_text_;
};

// Whether the calling thread is writing log output right now; lines it asks for meanwhile
// (the file layer's own reports) are dropped instead of re-entering the buffer.
bool in_log_output();

} // namespace tavok
