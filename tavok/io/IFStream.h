#pragma once

#include "tavok/fs/OpenMode.h"
#include "tavok/io/FStreamMixin.h"
#include "tavok/io/IStream.h"

namespace tavok::io
{

// An input object stream over a file; opening reads the header.
class IFStream : private FStreamMixin, public IStream
{
public:
    IFStream();
    explicit IFStream(const std::string& name, unsigned mode = open_mode::in,
                      uint32_t exceptions = default_exceptions);
    ~IFStream() override;

    void open(const std::string& name, unsigned mode = open_mode::in,
              uint32_t exceptions = default_exceptions);
    void close();
    using FStreamMixin::is_open;
};

} // namespace tavok::io
