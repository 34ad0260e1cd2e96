/*
 * Looks a texture index up in the keys by time and limits it to what count allows: with a count of
 * 3, a key value of 5 gives 2 and -1 gives 0.
 */
#include "lumo/a3d/TextureSwitcher.h"

#include "tavok/io/ValueOperators.h"

namespace tavok::lumo::a3d
{

void TextureSwitcher::write(io::OStream& out) const
{
    out << uint8_t{0} << end_ << textures;
    keys_.write(out);
    out << count;
}

void TextureSwitcher::read(io::IStream& in)
{
    uint8_t version = 0;
    in >> version >> end_ >> textures;
    keys_.read(in);
    in >> count;
}

int TextureSwitcher::frame_at(float time) const
{
    if (keys_.keys().empty() || count <= 0)
        return 0;
    const int value = keys_.value(time);
    if (value >= count)
        return count - 1;
    return value < 0 ? 0 : value;
}

void TextureSwitcher::add_key(float time, int index)
{
    keys_.insert({index, time});
    // The range ends at the key added last, so keys should come in ascending time.
    keys_.set_time_range(keys_.keys().begin()->time, time);
}

void TextureSwitcher::clear()
{
    count = 0;
    keys_.clear();
    keys_.set_time_range(0, 0);
}

} // namespace tavok::lumo::a3d
