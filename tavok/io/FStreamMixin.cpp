/*
 * Opens and closes the file buffer for the stream passed in, keeping that stream's state in step
 * with the file.
 */
#include "tavok/io/FStreamMixin.h"

#include "tavok/error/ErrorInfo.h"

namespace tavok::io
{

bool FStreamMixin::open_file(Stream& stream, const std::string& name, unsigned mode, uint32_t exceptions)
{
    // The old file goes first, so a failed open does not leave the stream on it.
    if (file_buffer_.is_open())
        close_file(stream);
    stream.clear_for_open(exceptions);
    if (!file_buffer_.open(name, mode))
    {
        const ErrorInfo error(name.c_str(), file_buffer_.error_info());
        stream.setstate(Stream::fail_bit, &error);
        return false;
    }
    file_buffer_.set_name(name);
    return true;
}

void FStreamMixin::close_file(Stream& stream)
{
    file_buffer_.close();
    stream.reset();
}

} // namespace tavok::io
