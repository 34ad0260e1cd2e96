#pragma once

#include "tavok/fs/FileBuf.h"
#include "tavok/io/Stream.h"

#include <string>

namespace tavok::io
{

// The file buffer of a file stream, and the opening and closing both directions share.
class FStreamMixin
{
public:
    bool is_open() const { return file_buffer_.is_open(); }

protected:
    FStreamMixin() = default;
    ~FStreamMixin() = default;

    // Closes an open file and resets the stream; clears the state under the old and the new
    // mask; opens the file with mode. A failure sets fail_bit with the file name and the file's
    // error; false then.
    bool open_file(Stream& stream, const std::string& name, unsigned mode, uint32_t exceptions);
    void close_file(Stream& stream);

    FileBuf file_buffer_;
};

} // namespace tavok::io
