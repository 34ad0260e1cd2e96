#pragma once

#include "tavok/io/Stream.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace tavok::io
{

class Object;

// Writes values and object records to a byte buffer. Values are their little-endian bytes;
// each object is written once per stream and referred to by its tag afterwards.
class OStream : public Stream
{
public:
    static_assert(std::endian::native == std::endian::little, "values are written in memory order");

    OStream() = default;
    explicit OStream(std::streambuf* buffer, Registry* registry = nullptr) { init(buffer, registry); }

    // Passes the bytes to the buffer; a short write sets short_bit and fail_bit.
    bool write(const void* data, std::size_t size);
    // A plain value's bytes, skipped while the stream is not good.
    template <typename T> bool write_value(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return output_sentry() && write(&value, sizeof value);
    }
    // False, leaving the state alone, while the stream is not good; fails a stream without buffer.
    bool output_sentry();

    // The buffer's position, or -1 without buffer, after a failure or when it cannot tell.
    int64_t tell();
    // Moves to an absolute position; the new position or -1.
    int64_t seek(int64_t position);

    // The magic and the flag word; records carry no lengths when the buffer cannot tell positions.
    void write_header();
    // An object record: a null pointer, a back reference or a new object with its type's key,
    // its body length (with lengths_flag) and its body. Untracked objects are always written
    // in full and never referred to.
    void write_object(const Object* object, const std::string& type_name, bool untracked = false);
    // A raw block of bytes with identity (the shared reference counts).
    void write_buffer_object(const void* data, uint32_t size, const std::string& type_name,
                             bool untracked = false);

    int64_t header_length() const { return header_length_; }

private:
    void write_body(const Object& object);

    int64_t header_length_ = 0;
};

} // namespace tavok::io
