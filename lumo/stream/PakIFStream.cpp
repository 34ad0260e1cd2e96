/*
 * Keeps the stream state in step with its buffer: init attaches the opened buffer before the
 * header is read through it, and close detaches it.
 */
#include "lumo/stream/PakIFStream.h"

namespace tavok::lumo
{

PakIFStream::PakIFStream() = default;

PakIFStream::PakIFStream(const std::string& path)
{
    open(path);
}

PakIFStream::~PakIFStream()
{
    close();
}

void PakIFStream::open(const std::string& path)
{
    close();
    if (!buffer_.open(path))
        return;
    init(&buffer_);
    read_header();
}

void PakIFStream::close()
{
    if (!buffer_.is_open())
        return;
    buffer_.close();
    init(nullptr);
}

} // namespace tavok::lumo
