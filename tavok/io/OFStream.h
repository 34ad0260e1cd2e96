#pragma once

#include "tavok/fs/OpenMode.h"
#include "tavok/io/FStreamMixin.h"
#include "tavok/io/OStream.h"

namespace tavok::io
{

// An output object stream over a file; opening writes the header.
class OFStream : private FStreamMixin, public OStream
{
public:
    OFStream();
    explicit OFStream(const std::string& name, unsigned mode = open_mode::out | open_mode::trunc,
                      uint32_t exceptions = default_exceptions);
    ~OFStream() override;

    void open(const std::string& name, unsigned mode = open_mode::out | open_mode::trunc,
              uint32_t exceptions = default_exceptions);
    // Flushes and closes the file; a failure to flush fails the stream.
    void close();
    using FStreamMixin::is_open;
};

} // namespace tavok::io
