/*
 * Stores and restores the part common to all items: a version number, then the removed flag.
 */
#include "sunvale/items/InventoryItem.h"

#include "tavok/io/ValueOperators.h"

namespace tavok::sunvale
{

void InventoryItem::write(io::OStream& out) const
{
    out << int32_t{0} << removed_;
}

void InventoryItem::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version >> removed_;
}

} // namespace tavok::sunvale
