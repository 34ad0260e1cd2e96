/*
 * Saves an item's point behind a version number, which reading takes off first so that the point
 * lines up.
 */
#include "sunvale/bouquets/BouquetItem.h"

#include "tavok/io/StreamFunctions.h"

namespace tavok::sunvale
{

void BouquetItem::write(io::OStream& out) const
{
    io::write_int(out, int32_t{0});
    io::write_point2(out, point_);
}

void BouquetItem::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_raw8(in, point_);
}

} // namespace tavok::sunvale
