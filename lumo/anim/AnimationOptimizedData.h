#pragma once

#include "lumo/anim/AnimationData.h"

#include <string>

namespace tavok::io
{
class IStream;
}

namespace tavok::lumo
{

// Cropped frames packed into an atlas image, read from the "_anim.dat" file beside it, each
// keeping its place inside the full frame box.
class AnimationOptimizedData : public AnimationData
{
public:
    AnimationOptimizedData() = default;

    // False when the file does not exist or cannot be opened. A damaged or truncated file
    // throws tavok::io::Failure naming the file, and the data loaded before stays as it was.
    bool load(const std::string& file);
    // False when the file cannot be written.
    bool save(const std::string& file) const;

private:
    // Everything after the stream header; throws tavok::io::Failure with the fault.
    void read(io::IStream& in);
};

} // namespace tavok::lumo
