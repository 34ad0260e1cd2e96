#pragma once

#include "tavok/log/LogStream.h"

#include <memory>
#include <ostream>

namespace tavok
{

// One line in progress. A line that did not pass has no stream and discards everything; copies
// share the line, which ends (and releases the log buffer) when the last copy goes.
class LogLine
{
public:
    LogLine() = default;
    LogLine(std::ostream* stream, std::shared_ptr<LogStream::Sentry> sentry)
        : stream_(stream), sentry_(std::move(sentry))
    {
    }

    // The stream, or null when the line is filtered out.
    std::ostream* stream() const { return stream_; }

    template <class T> const LogLine& operator<<(const T& value) const
    {
        if (stream_)
            *stream_ << value;
        return *this;
    }

    const LogLine& operator<<(std::ostream& (*manipulator)(std::ostream&)) const
    {
        if (stream_)
            manipulator(*stream_);
        return *this;
    }

    const LogLine& operator<<(std::ios_base& (*manipulator)(std::ios_base&)) const
    {
        if (stream_)
            manipulator(*stream_);
        return *this;
    }

private:
    std::ostream* stream_ = nullptr;
    std::shared_ptr<LogStream::Sentry> sentry_;
};

} // namespace tavok
