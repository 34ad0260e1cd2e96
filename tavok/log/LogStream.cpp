/*
 * Joins a standard output stream to the log buffer it owns.
 */
#include "tavok/log/LogStream.h"

namespace tavok
{

LogStream::LogStream(const char* file_name, unsigned mode, std::ostream* debugger_output)
    : std::ostream(nullptr), buffer_(debugger_output)
{
    // The base is built before buffer_, so it starts with null; rdbuf also clears the bad state
    // this caused.
    rdbuf(&buffer_);
    buffer_.open(file_name, mode);
}

} // namespace tavok
