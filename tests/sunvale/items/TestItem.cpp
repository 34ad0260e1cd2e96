/*
 * Registers the test item with the object factory and streams its record; read must take the
 * fields in the order write puts them.
 */
#include "TestItem.h"

#include "tavok/io/ValueOperators.h"
#include "tavok/object/Factory.h"

namespace itemtest
{
namespace
{

const tavok::Factory<TestItem> test_item_factory(test_item_type);

} // namespace

void TestItem::write(tavok::io::OStream& out) const
{
    out << int32_t{0};
    InventoryItem::write(out);
    out << kind_ << name_ << int32_t{price_};
}

void TestItem::read(tavok::io::IStream& in)
{
    // Read only to step past it; no branch depends on it.
    int32_t version = 0;
    in >> version;
    InventoryItem::read(in);
    in >> kind_ >> name_ >> price_;
}

} // namespace itemtest
