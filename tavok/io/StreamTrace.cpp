/*
 * Writes XML-like trace lines for object records through a channel and a stream that are created
 * on first use. The trace functions first ask tracing(), which looks for a file name once and
 * remembers the answer for the rest of the process.
 */
#include "tavok/io/StreamTrace.h"

#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"

namespace tavok::io
{
namespace
{
LogStream& trace_stream()
{
    static LogStream stream(nullptr, 0, nullptr);
    return stream;
}

LogChannel& trace_channel()
{
    // Calling trace_stream() here completes the stream before the channel, so the stream is also
    // destroyed after it.
    static LogChannel channel(trace_stream(), log_info_bit);
    return channel;
}

// The trace stream is given no file, so its lines would go nowhere: skip building them.
bool tracing()
{
    static const bool has_file = !trace_stream().buffer().file_name().empty();
    return has_file;
}

std::string escaped(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (const char c : name)
    {
        // A type name such as List<int> becomes List&lt;int&gt;, which keeps its brackets apart
        // from those of the element.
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
    if (!tracing())
        return;
    trace_channel().line() << "<reference/>" << std::endl;
}

void trace_object_begin(const std::string& type_name)
{
    if (!tracing())
        return;
    trace_channel().line() << "<object tag=\"" << escaped(type_name) << "\">" << std::endl;
}

void trace_object_end()
{
    if (!tracing())
        return;
    trace_channel().line() << "</object>" << std::endl;
}

} // namespace tavok::io
