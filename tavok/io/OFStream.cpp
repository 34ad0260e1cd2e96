/*
 * Joins a file buffer to an object stream, so that a successful open writes the header and close
 * reports bytes that could not be flushed.
 */
#include "tavok/io/OFStream.h"

namespace tavok::io
{

OFStream::OFStream()
{
    init(&file_buffer_);
}

OFStream::OFStream(const std::string& name, unsigned mode, uint32_t exceptions) : OFStream()
{
    open(name, mode, exceptions);
}

OFStream::~OFStream()
{
    file_buffer_.close();
}

void OFStream::open(const std::string& name, unsigned mode, uint32_t exceptions)
{
    if (open_file(*this, name, mode | open_mode::binary | open_mode::out, exceptions))
        write_header();
}

void OFStream::close()
{
    // Kept until after reset, so that the failure is set on the stream reset leaves.
    const bool flushed = file_buffer_.close() != nullptr;
    reset();
    if (!flushed)
        setstate(fail_bit, file_buffer_.error_info());
}

} // namespace tavok::io
