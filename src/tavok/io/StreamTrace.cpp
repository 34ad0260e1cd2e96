/*
 * Writes object streaming as nested XML-style lines to one log channel, built on the first trace
 * call. Each trace_object_begin needs a matching trace_object_end, since no depth is kept here.
 */
#include "tavok/io/StreamTrace.h"

#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"

namespace tavok::io
{
namespace
{
LogChannel& trace_channel()
{
    // The channel is constructed from the stream, so the stream must come first.
    static LogStream stream(nullptr, 0, nullptr);
    static LogChannel channel(stream, log_info_bit);
    return channel;
}

// Angle brackets, as in template type names, would otherwise read as tags.
std::string escaped(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (const char c : name)
    {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}
} // namespace

void trace_reference()
{
    trace_channel().line() << "<reference/>" << std::endl;
}

void trace_object_begin(const std::string& type_name)
{
    trace_channel().line() << "<object tag=\"" << escaped(type_name) << "\">" << std::endl;
}

void trace_object_end()
{
    trace_channel().line() << "</object>" << std::endl;
}

} // namespace tavok::io
