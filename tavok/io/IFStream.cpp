/*
 * Connects a file buffer to an input object stream, whose header is consumed on opening so that
 * the caller's reads start after it.
 */
#include "tavok/io/IFStream.h"

namespace tavok::io
{

IFStream::IFStream()
{
    init(&file_buffer_);
}

IFStream::IFStream(const std::string& name, unsigned mode, uint32_t exceptions) : IFStream()
{
    open(name, mode, exceptions);
}

IFStream::~IFStream()
{
    file_buffer_.close();
}

void IFStream::open(const std::string& name, unsigned mode, uint32_t exceptions)
{
    // Binary input is forced whatever mode the caller passes.
    if (open_file(*this, name, mode | open_mode::binary | open_mode::in, exceptions))
        read_header();
}

void IFStream::close()
{
    close_file(*this);
}

} // namespace tavok::io
