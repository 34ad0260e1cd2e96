#pragma once

#include "tavok/log/LogFileBuf.h"

#include <mutex>
#include <ostream>

namespace tavok
{

// An output stream over a log buffer; text reaches the file when the stream is flushed.
class LogStream : public std::ostream
{
public:
    // Guards one line: holds the buffer's lock until the line ends.
    class Sentry
    {
    public:
        explicit Sentry(LogStream& stream) : stream_(stream), sentry_(stream), lock_(stream.buffer().lock())
        {
        }
        ~Sentry() { stream_.buffer().end_line(); }

        Sentry(const Sentry&) = delete;
        Sentry& operator=(const Sentry&) = delete;

    private:
        LogStream& stream_;
        // Destroyed in reverse: the lock is left first, then the stream's sentry.
        std::ostream::sentry sentry_;
        std::unique_lock<std::recursive_mutex> lock_;
    };

    // No file name gives a stream that refuses every character.
    LogStream(const char* file_name, unsigned mode, std::ostream* debugger_output);

    LogFileBuf& buffer() { return buffer_; }
    const LogFileBuf& buffer() const { return buffer_; }

private:
    LogFileBuf buffer_;
};

} // namespace tavok
