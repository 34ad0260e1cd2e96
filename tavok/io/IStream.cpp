/*
 * Turns the bytes of a stream buffer back into objects and raw buffers. read_header comes before
 * the records, since it settles the flags and the registry they are read with. For a record, the
 * registry tells a back reference from a new body; a new object is made by a factory, remembered
 * under its tag, and then reads its own body from this same stream, which may lead to further
 * records. New objects wait in kept_ until adopted and reference blocks in held_; both are given
 * up on reset, init and destruction.
 */
#include "tavok/io/IStream.h"

#include "tavok/error/ErrorInfo.h"
#include "tavok/io/Object.h"
#include "tavok/io/Registry1.h"
#include "tavok/io/RegistryErrors.h"
#include "tavok/io/StreamMagic.h"
#include "tavok/log/CoreChannels.h"
#include "tavok/object/AbstractFactory.h"
#include "tavok/object/PtrRefs.h"

#include <cstring>
#include <new>

namespace tavok::io
{
namespace
{
// The value OStream::write_object puts in the length word until the body is written; it stays in
// the file when the writer could not seek back.
constexpr uint32_t kUnfilledLength = 0xFFFFFFFF;
// What a reader tells of input that stops inside a value.
const char* const ends_early = "the file ends early";

// Remembered kinds: objects, raw buffers, and buffers of one factory class.
const std::type_info& object_kind()
{
    return typeid(Object);
}
// Kinds are compared by address, and typeid of the dereferenced factory gives its dynamic class.
// Two factories of one class, such as those read_ptr makes for each pointer, therefore count as
// the same kind.
const std::type_info& buffer_kind(const AbstractFactory* factory)
{
    return factory ? typeid(*factory) : typeid(void);
}
} // namespace

IStream::IStream(std::streambuf* buffer, Registry* registry)
{
    init(buffer, registry);
    forget_device();
}

void IStream::init(std::streambuf* buffer, Registry* registry)
{
    // Gives up what was read from the last buffer before the new one is bound. On the first call
    // both containers are empty and this does nothing.
    release_kept();
    Stream::init(buffer, registry);
    clear_input_fields();
}

IStream::~IStream()
{
    release_kept();
}

void IStream::clear_input_fields()
{
    header_length_ = 0;
    legacy_ = false;
    remaining_ = -1;
}

bool IStream::read(void* data, std::size_t size)
{
    // An empty read succeeds whatever the stream's state, and data may then be null.
    if (size == 0)
        return true;
    std::streambuf* in = buffer();
    const std::streamsize n =
        in ? guarded([&] { return in->sgetn(static_cast<char*>(data), static_cast<std::streamsize>(size)); })
           : 0;
    // Keeps the bound of can_hold true without seeking again: with 10 left, a read of 4 leaves 6.
    // It stops at 0 when the input has grown since it was measured, because a negative value would
    // mean unknown.
    if (remaining_ >= 0)
        remaining_ = n > remaining_ ? 0 : remaining_ - n;
    if (n != static_cast<std::streamsize>(size))
    {
        const TextualErrorInfo early(ends_early);
        setstate(short_bit | fail_bit, &early);
    }
    return ok();
}

bool IStream::input_sentry()
{
    if (!good())
    {
        // Unlike output_sentry, this adds fail_bit, so a read attempted on a stream that is no
        // longer good shows up as a failure.
        setstate(fail_bit);
        return false;
    }
    if (!buffer())
    {
        setstate(bad_bit | fail_bit);
        return false;
    }
    return true;
}

int64_t IStream::tell()
{
    if (!buffer() || !ok())
        return -1;
    return guarded(
        [&] { return static_cast<int64_t>(buffer()->pubseekoff(0, std::ios_base::cur, std::ios_base::in)); });
}

int64_t IStream::seek(int64_t offset, int origin)
{
    if (!buffer() || !ok())
        return -1;
    remaining_ = -1;
    return guarded(
        [&]
        {
            switch (origin)
            {
            case 0:
                // Here offset counts from the end of the header, while tell gives the buffer's own
                // position. With a 20 byte header at position 0, seek(50, 0) moves to 70, so a
                // result of tell needs header_length_ taken off before it is passed here.
                return static_cast<int64_t>(buffer()->pubseekpos(offset + header_length_, std::ios_base::in));
            case 1:
                return static_cast<int64_t>(
                    buffer()->pubseekoff(offset, std::ios_base::cur, std::ios_base::in));
            case 2:
                return static_cast<int64_t>(
                    buffer()->pubseekoff(offset, std::ios_base::end, std::ios_base::in));
            default:
                return int64_t{-1};
            }
        });
}

bool IStream::can_hold(uint64_t count)
{
    std::streambuf* in = buffer();
    if (!in)
        return false;
    if (remaining_ < 0)
    {
        // Measures by going to the end and back: at position 40 of 140 bytes, 100 remain, so a
        // count of 100 passes and 101 does not. Without the return to here the next read would
        // start at the end.
        remaining_ = guarded(
            [&]() -> int64_t
            {
                const auto here = in->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
                if (here == std::streampos(-1))
                    return -1;
                const auto end = in->pubseekoff(0, std::ios_base::end, std::ios_base::in);
                in->pubseekpos(here, std::ios_base::in);
                return end == std::streampos(-1) ? -1 : static_cast<int64_t>(end - here);
            });
    }
    // A buffer that cannot tell leaves the reads themselves to run short.
    return remaining_ < 0 || count <= static_cast<uint64_t>(remaining_);
}

void IStream::fail_format(const std::string& message)
{
    // Logged before the state is set, because setstate may throw.
    io_error_log.line() << message << std::endl;
    const FormatErrorInfo error(message);
    setstate(fail_bit, &error);
}

void IStream::read_header()
{
    std::streambuf* in = buffer();
    const int64_t start = tell();
    if (start == -1)
        set_flags(flags() & ~lengths_flag);
    // With no registry set, a stream that has a header gets the default one at its first record;
    // the legacy branch below installs a Registry1 instead.
    set_registry(nullptr);
    legacy_ = false;
    header_length_ = 0;
    remaining_ = -1;

    // A short or failed first read leaves no trace: it only means "no header".
    const uint32_t saved_state = state();
    const uint32_t saved_mask = exceptions();
    // With just bad_bit in the mask, the short_bit and fail_bit of a short read do not throw.
    exceptions(bad_bit);
    char head[4] = {};
    bool got_head = false;
    try
    {
        got_head = input_sentry() && read(head, sizeof head);
    }
    catch (...)
    {
        exceptions(saved_mask); // only a stream without buffer gets here
        throw;
    }
    // The state goes back before the mask, so the caller's mask never meets the bits left by this
    // trial read.
    set_state_quietly(saved_state);
    exceptions(saved_mask);

    if (got_head && std::memcmp(head, stream_magic.data(), sizeof head) == 0)
    {
        constexpr std::size_t rest_size = stream_magic.size() - sizeof head;
        char rest[rest_size] = {};
        const std::streamsize n = guarded([&] { return in->sgetn(rest, rest_size); });
        if (n != static_cast<std::streamsize>(rest_size))
        {
            // Cut inside the header: it is no header, and the stream is read as an older one below.
            // Only nothing at all after the first four bytes is a failure (thrown by default).
            const TextualErrorInfo early(ends_early);
            setstate(short_bit | (n <= 0 ? fail_bit : 0), &early);
        }
        else if (std::memcmp(rest, stream_magic.data() + sizeof head, rest_size) == 0)
        {
            uint32_t stored = 0;
            if (read_value(stored))
            {
                // lengths_flag is taken from the file alone, while the other stored bits are added
                // to the stream's flags. Bit 0 of the stored word is dropped: a stored 3
                // contributes 2.
                set_flags((flags() & ~lengths_flag) | (stored & ~uint32_t{1}));
                const int64_t end = tell();
                header_length_ = start != -1 && end != -1 ? end - start : 0;
            }
            return;
        }
    }

    // No header: an older stream, read from its first byte with legacy keys and no lengths.
    set_state_quietly(in ? 0 : bad_bit);
    // The quiet call above does not throw, so a bad_bit that the caller wants thrown is checked by
    // hand.
    if (state() & exceptions())
        throw_failure_(nullptr);
    adopt_registry(std::make_unique<Registry1>());
    legacy_ = true;
    set_flags(flags() & ~lengths_flag);
    remaining_ = -1;
    // The trial read has used up the first bytes, which in a legacy stream belong to the first
    // record. If the start is unknown they cannot be read again, and the stream fails.
    const bool rewound = start != -1 && guarded([&] { return in->pubseekpos(start, std::ios_base::in); }) !=
                                            std::streampos(-1);
    if (!rewound)
    {
        const TextualErrorInfo error("Failed to open legacy stream.");
        setstate(fail_bit, &error);
    }
}

Object* IStream::read_object(AbstractFactory* factory)
{
    Object* object = read_object_kept(factory);
    // Takes the object out of kept_, so that reset no longer destroys it. For null, or an object
    // adopted earlier, nothing is erased.
    adopt(object);
    return object;
}

Object* IStream::read_object_kept(AbstractFactory* factory)
{
    if (!registry())
        create_default_registry();
    Registry::Entry found;
    AbstractFactory* named = nullptr;
    uint32_t tag = 0;
    if (!registry()->read_object_header(*this, found, named, tag, factory != nullptr))
    {
        if (found.address && found.kind != &object_kind())
        {
            fail_format("Object reference to a buffer record.");
            return nullptr;
        }
        // The address was stored from an Object pointer, so this cast restores it exactly. A null
        // record, or a reference to a skipped object, gives null.
        return static_cast<Object*>(found.address);
    }
    if (!ok())
        return nullptr;
    AbstractFactory* maker = factory ? factory : named;
    if (!maker)
    {
        // A type this program cannot make: step over its body, keeping later records aligned.
        if (skip_length_prefixed())
        {
            // Remembered as null, so that later references to the skipped object give null too.
            registry()->remember_object(Registry::Entry{nullptr, &object_kind()}, tag);
            io_warning_log.line() << "Object skipped." << std::endl;
            setstate(skip_bit);
        }
        return nullptr;
    }
    // depth_ counts the bodies being read right now: 256 may be open at once, and a record inside
    // the innermost is refused.
    if (depth_ >= max_depth)
    {
        fail_format("Objects nested too deeply.");
        return nullptr;
    }
    return load_object(*maker, tag);
}

Object* IStream::load_object(AbstractFactory& factory, uint32_t tag)
{
    uint32_t length = 0;
    const bool with_length = (flags() & lengths_flag) != 0;
    if (with_length && !read_value(length))
        return nullptr;
    // Taken after the length word, because the stored length covers the body alone.
    const int64_t start = tell();

    // The factory's address and the Object inside it may differ, so both are kept: destroy needs
    // the first, while adopt and is_kept look up the second.
    void* made = factory.create_obj();
    Object* object = factory.to_object(made);
    if (!object)
    {
        factory.destroy(made);
        fail_format("Record of type '" + factory.name() + "' is not an object.");
        return nullptr;
    }
    kept_.emplace(object, Kept{made, &factory});
    // Remembered before the body, so that references from inside it (cycles) resolve to it.
    registry()->remember_object(Registry::Entry{object, &object_kind()}, tag);
    ++depth_;
    try
    {
        object->read(*this);
    }
    catch (...)
    {
        --depth_;
        try
        {
            // Keeps the tag from leading to a destroyed object. An exception from here is
            // swallowed so that the first one reaches the caller.
            registry()->forget_object(tag);
        }
        catch (...)
        {
        }
        // A pointer read inside its own body may already own it (a cycle): then it is theirs.
        if (kept_.erase(object) != 0)
            factory.destroy(made);
        // Objects read inside it may be gone with it: nothing more is read from this stream.
        mark(bad_bit | fail_bit);
        throw;
    }
    --depth_;

    if (with_length)
    {
        // A body starting at 20 with length 12 must end at 32. If reading it failed, tell gives -1
        // and the difference is -21, which no length matches, so this too sets bad_bit.
        const int64_t consumed = tell() - start;
        if (consumed != static_cast<int64_t>(length))
        {
            io_error_log.line() << "Object: " << factory.name() << " - "
                                << (consumed > static_cast<int64_t>(length) ? "loaded more than must"
                                                                            : "loaded less than must")
                                << std::endl;
            setstate(bad_bit | fail_bit);
        }
    }
    return object;
}

bool IStream::skip_length_prefixed()
{
    uint32_t length = 0;
    // Without lengths_flag the 0 is never used as a distance, since skip_object tests the flag
    // first and fails the stream.
    if ((flags() & lengths_flag) && !read_value(length))
        return false;
    return skip_object(length);
}

bool IStream::skip_object(uint32_t length)
{
    const char* fault = nullptr;
    if (!(flags() & lengths_flag))
        fault = "Failed to skip object.";
    else if (length == kUnfilledLength)
        fault = "Data length is not available for skipping.";
    else if (seek(length, 1) == -1)
        fault = "Seek failed while skipping data.";
    if (!fault)
        return true;
    io_error_log.line() << fault << std::endl;
    setstate(fail_bit);
    return false;
}

void* IStream::read_buffer_object(AbstractFactory* factory)
{
    if (!registry())
        create_default_registry();
    const std::type_info& kind = buffer_kind(factory);
    Registry::Entry found;
    AbstractFactory* named = nullptr;
    uint32_t tag = 0;
    // Buffers are made by the caller's factory or as raw bytes, never by the named type's factory.
    if (!registry()->read_object_header(*this, found, named, tag, true))
    {
        if (found.address && found.kind != &kind)
        {
            fail_format("Buffer reference to a record of another kind.");
            return nullptr;
        }
        return found.address;
    }
    uint32_t size = 0;
    if (!ok() || !read_value(size))
        return nullptr;
    // Checked before anything is allocated: a factory's storage has one fixed size, and raw
    // storage may be no larger than the input left.
    if (factory ? size != factory->buffer_size() : !can_hold(size))
    {
        fail_format("Invalid buffer size (" + std::to_string(size) + ").");
        return nullptr;
    }
    void* storage = factory ? factory->create_obj() : ::operator new(size);
    const auto release = [&]
    {
        if (factory)
            factory->destroy(storage);
        else
            ::operator delete(storage);
    };
    try
    {
        if (read(storage, size))
        {
            // Remembered once its bytes have arrived, so a failed read leaves no entry for
            // released storage. A size of 0 gives empty storage that is remembered as well.
            registry()->remember_object(Registry::Entry{storage, &kind}, tag);
            return storage;
        }
    }
    catch (...)
    {
        release();
        throw;
    }
    release();
    return nullptr;
}

void IStream::hold(PtrRefs* block, bool owner)
{
    if (owner)
        block->add_ref();
    else
        ++block->weak;
    // The owner flag is kept with the block because release_kept must undo the same count that was
    // taken here.
    held_.emplace_back(block, owner);
}

void IStream::reset()
{
    Stream::reset();
    release_kept();
}

// Both containers end up empty, so a further call, such as the destructor's after a reset,
// releases nothing twice.
void IStream::release_kept()
{
    for (auto& [object, kept] : kept_)
        kept.factory->destroy(kept.address);
    kept_.clear();
    for (const auto& [block, owner] : held_)
    {
        if (owner)
            block->release();
        else
            block->weak_release();
    }
    held_.clear();
}

} // namespace tavok::io
