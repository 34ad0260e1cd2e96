#include "lumo/a3d/TextureSequence.h"

#include "tavok/io/ValueOperators.h"

#include <cmath>

namespace tavok::lumo::a3d
{

void TextureSequence::write(io::OStream& out) const
{
    out << int32_t{0} << frame_duration << start_ << count;
}

void TextureSequence::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version >> frame_duration >> start_ >> count;
}

int TextureSequence::frame_at(float time) const
{
    if (count <= 1)
        return 0;
    // Compared before the conversion: a zero or odd frame duration gives no number or an
    // infinite one, which no integer holds.
    const double frame = std::trunc((static_cast<double>(time) - start_) / frame_duration);
    if (frame >= count)
        return count - 1;
    if (!(frame >= 0))
        return 0;
    return static_cast<int>(frame);
}

} // namespace tavok::lumo::a3d
