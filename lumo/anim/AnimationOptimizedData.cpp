/*
 * Loads and saves a table of cropped frames: a version byte, a frame count, one record a frame,
 * then the box width and height. load() opens the file and adds its name to a fault thrown by
 * read(), which knows only a stream. save() writes the fields in the order read() takes them, so
 * the two, like write_frame() and read_frame(), must change together.
 */
#include "lumo/anim/AnimationOptimizedData.h"

#include "lumo/stream/DataFile.h"
#include "lumo/stream/PakIFStream.h"
#include "tavok/io/Failure.h"
#include "tavok/io/OFStream.h"
#include "tavok/io/ValueOperators.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

constexpr uint8_t data_version = 0;
constexpr uint8_t frame_version = 0;
// Version byte and six int32 fields.
constexpr uint64_t frame_record_size = 1 + 6 * 4;
// The drawing code works out sizes, mirrored offsets and screen places from the values of a
// frame in int: a file may place nothing further out than this, far beyond any picture.
constexpr int32_t coordinate_limit = 1 << 24;

// Two values inside the limit differ by at most 2 * 16777216 = 33554432, which an int holds with
// room to spare.
bool within_limit(int32_t value)
{
    return value >= -coordinate_limit && value <= coordinate_limit;
}

bool within_limit(const AnimationFrame& f)
{
    return within_limit(f.source.min().x()) && within_limit(f.source.min().y()) &&
           within_limit(f.source.max().x()) && within_limit(f.source.max().y()) &&
           within_limit(f.offset.x()) && within_limit(f.offset.y());
}

void write_frame(io::OStream& out, const AnimationFrame& f)
{
    out << frame_version << f.source.min().x() << f.source.min().y() << f.source.max().x()
        << f.source.max().y() << f.offset.x() << f.offset.y();
}

AnimationFrame read_frame(io::IStream& in)
{
    uint8_t version = 0;
    int32_t min_x = 0, min_y = 0, max_x = 0, max_y = 0, offset_x = 0, offset_y = 0;
    in >> version >> min_x >> min_y >> max_x >> max_y >> offset_x >> offset_y;
    // The record holds the rectangle before the offset, but AnimationFrame declares the offset
    // first, so the order turns round here.
    return {{offset_x, offset_y}, {min_x, min_y, max_x, max_y}};
}

} // namespace

bool AnimationOptimizedData::load(const std::string& file)
{
    if (!data_file_exists(file))
        return false;
    try
    {
        PakIFStream in(file);
        if (!in.is_open())
            return false;
        read(in);
    }
    catch (const io::Failure& failure)
    {
        throw io::Failure((file + ": " + failure.what()).c_str());
    }
    return true;
}

void AnimationOptimizedData::read(io::IStream& in)
{
    // Faults are told here, in words, rather than by the stream's failure state.
    in.exceptions(0);
    const auto fail = [](const std::string& fault) { throw io::Failure(fault.c_str()); };

    uint8_t version = 0;
    uint32_t count = 0;
    in >> version >> count;
    // The marker is not a count itself: the real one follows it.
    if (in.ok() && count == io::detail::sequence_marker)
        in >> count;
    if (!in.ok())
        fail("animation data ends before its frame count");
    // Checked before the loop so that a damaged count cannot drive it. The 8 is the box size after
    // the records: three frames need 3 * 25 + 8 = 83 bytes.
    if (!in.can_hold(count * frame_record_size + 8))
        fail("frame count " + std::to_string(count) + " is more than the file holds");

    std::vector<AnimationFrame> frames;
    frames.reserve(std::min<uint32_t>(count, 4096));
    for (uint32_t i = 0; i < count; ++i)
        frames.push_back(read_frame(in));
    int32_t width = 0, height = 0;
    in >> width >> height;
    // read_frame() makes no check of its own, so this one stands for all the records and the box
    // size.
    if (!in.ok())
        fail("animation data ends early");
    if (width < 0 || height < 0)
        fail("negative frame box size");
    if (width > coordinate_limit || height > coordinate_limit)
        fail("frame box size out of range");
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (!within_limit(frames[i]))
            fail("frame " + std::to_string(i) + " has a coordinate out of range");
    // The members change only after the last check that can throw.
    frames_ = std::move(frames);
    frame_size_ = {width, height};
}

bool AnimationOptimizedData::save(const std::string& file) const
{
    io::OFStream out(file, open_mode::out | open_mode::trunc, 0);
    if (!out.is_open())
        return false;
    out << data_version << static_cast<int32_t>(frames_.size());
    for (const AnimationFrame& frame : frames_)
        write_frame(out, frame);
    out << frame_size_.width() << frame_size_.height();
    // Closed before the state is asked, so that a failure in writing out the last bytes can still
    // show in the result.
    out.close();
    return out.ok();
}

} // namespace tavok::lumo
