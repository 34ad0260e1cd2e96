#pragma once

#include "tavok/io/Stream.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace tavok
{
class AbstractFactory;
class PtrRefs;
} // namespace tavok

namespace tavok::io
{

class Object;

// Reads what OStream wrote, or a legacy stream without header. Every count and size read is
// checked against the input that remains before anything is allocated.
class IStream : public Stream
{
public:
    static_assert(std::endian::native == std::endian::little, "values are read in memory order");

    // Deepest nesting of object bodies accepted: deeper input fails instead of exhausting the stack.
    static constexpr int max_depth = 256;

    IStream() = default;
    // Binds the buffer; failures are described by the buffer's class name.
    explicit IStream(std::streambuf* buffer, Registry* registry = nullptr);
    ~IStream() override;

    // Binds another buffer (and registry), forgetting everything read from the last one.
    void init(std::streambuf* buffer, Registry* registry = nullptr);

    // Takes the bytes from the buffer; a short read sets short_bit and fail_bit.
    bool read(void* data, std::size_t size);
    // A plain value's bytes through the input sentry.
    template <typename T> bool read_value(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return input_sentry() && read(&value, sizeof value);
    }
    // Fails the stream when it is not good or has no buffer.
    bool input_sentry();

    int64_t tell();
    // origin 0: from the beginning (after the header), 1: from here, 2: from the end.
    int64_t seek(int64_t offset, int origin);

    // Reads the magic and the flag word, or, when they are missing, rewinds and reads the
    // stream as legacy (old factory keys, no lengths).
    void read_header();
    // The object of the next record (new, or the one read before under its tag), or null.
    // The caller owns a new object. factory, when given, replaces the one the record names.
    Object* read_object(AbstractFactory* factory = nullptr);
    // The storage of the next buffer record, or null. With a factory, the stored size must be
    // its buffer size; without one the caller owns raw storage from operator new.
    void* read_buffer_object(AbstractFactory* factory);
    // Skips a body of the length given; false (and a failed stream) when it cannot.
    bool skip_object(uint32_t length);

    // Whether count bytes can still follow, as far as the buffer can tell.
    bool can_hold(uint64_t count);
    // A format fault: logged on "tavok.io" and failed with the message.
    void fail_format(const std::string& message);

    void reset() override;
    int64_t header_length() const { return header_length_; }
    bool is_legacy() const { return legacy_; }

    // For the pointer readers: read_object without giving the new object away; it stays the
    // stream's until adopted (it is destroyed at reset otherwise).
    Object* read_object_kept(AbstractFactory* factory);
    bool is_kept(const Object* object) const { return kept_.count(object) != 0; }
    void adopt(const Object* object) { kept_.erase(object); }
    // Holds a reference block made by this stream until reset, so that every later reference to
    // it finds it alive: as an owner when the block owns its object, else only the block.
    void hold(PtrRefs* block, bool owner);

protected:
    void clear_input_fields();

private:
    struct Kept
    {
        void* address;
        AbstractFactory* factory;
    };

    Object* load_object(AbstractFactory& factory, uint32_t tag);
    bool skip_length_prefixed();
    void release_kept();

    int64_t header_length_ = 0;
    bool legacy_ = false;
    // Bytes left in the buffer, once asked for, kept up to date by reads: the bound of every
    // count. Unknown (-1) until needed and again after any repositioning.
    int64_t remaining_ = -1;
    int depth_ = 0;
    std::unordered_map<const Object*, Kept> kept_;
    std::vector<std::pair<PtrRefs*, bool>> held_;
};

} // namespace tavok::io
