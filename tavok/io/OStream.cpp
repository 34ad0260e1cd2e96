/*
 * Writes objects and raw buffers as records to a stream buffer. The registry writes a record's
 * header first and tells whether a body must follow; an object then writes its own body through
 * this stream, which may nest further records. write_header goes before the records, because it
 * may drop lengths_flag, which decides whether bodies carry a length.
 */
#include "tavok/io/OStream.h"

#include "tavok/io/Object.h"
#include "tavok/io/Registry.h"
#include "tavok/io/StreamMagic.h"
#include "tavok/io/StreamTrace.h"

namespace tavok::io
{

bool OStream::write(const void* data, std::size_t size)
{
    if (size == 0)
        return true;
    std::streambuf* out = buffer();
    const std::streamsize n =
        out ? guarded(
                  [&]
                  { return out->sputn(static_cast<const char*>(data), static_cast<std::streamsize>(size)); })
            : 0;
    if (n != static_cast<std::streamsize>(size))
        setstate(short_bit | fail_bit);
    return ok();
}

bool OStream::output_sentry()
{
    if (!good())
        return false;
    if (!buffer())
    {
        setstate(bad_bit | fail_bit);
        return false;
    }
    return true;
}

int64_t OStream::tell()
{
    if (!buffer() || !ok())
        return -1;
    return guarded(
        [&]
        { return static_cast<int64_t>(buffer()->pubseekoff(0, std::ios_base::cur, std::ios_base::out)); });
}

int64_t OStream::seek(int64_t position)
{
    if (!buffer() || !ok() || position == -1)
        return -1;
    return guarded([&] { return static_cast<int64_t>(buffer()->pubseekpos(position, std::ios_base::out)); });
}

void OStream::write_header()
{
    const int64_t start = tell();
    // A length is filled in by seeking back, so it needs known positions. The flag must go before
    // the flag word is written below, or readers would expect lengths.
    if (start == -1)
        set_flags(flags() & ~lengths_flag);
    if (!output_sentry())
        return;
    write(stream_magic.data(), stream_magic.size());
    write_value(flags());
    const int64_t end = tell();
    header_length_ = start != -1 && end != -1 ? end - start : 0;
}

void OStream::write_object(const Object* object, const std::string& type_name, bool untracked)
{
    if (!registry())
        create_default_registry();
    if (!registry()->write_object_header(*this, object, type_name, untracked))
    {
        trace_reference();
        return;
    }
    trace_object_begin(type_name);
    if (flags() & lengths_flag)
    {
        const int64_t start = tell();
        // Holds the place of the length until the body is written. With this word at 100 and the
        // body ending at 130, the length is 130 - 100 - 4 = 26.
        if (write_value(uint32_t{0xFFFFFFFF}))
        {
            write_body(*object);
            const int64_t end = tell();
            // If seeking back fails, the placeholder stays and skip_object refuses to skip this
            // record.
            if (seek(start) == -1)
                setstate(skip_bit);
            else if (write_value(static_cast<uint32_t>(end - start - 4)) && seek(end) == -1)
                setstate(fail_bit);
        }
    }
    else
    {
        write_body(*object);
    }
    trace_object_end();
}

void OStream::write_body(const Object& object)
{
    guarded([&] { object.write(*this); });
}

void OStream::write_buffer_object(const void* data, uint32_t size, const std::string& type_name,
                                  bool untracked)
{
    if (!registry())
        create_default_registry();
    if (!registry()->write_object_header(*this, data, type_name, untracked))
        return;
    if (write_value(size) && output_sentry())
        write(data, size);
}

} // namespace tavok::io
