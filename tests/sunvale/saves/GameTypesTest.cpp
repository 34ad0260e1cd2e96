#include "sunvale/saves/GameTypes.h"

#include "../game/RecordBytes.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/object/AbstractFactory.h"
#include "tavok/object/TypeNames.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace tavok::sunvale
{
namespace
{

// Each saved type is known by its fixed name, writes under it, and comes back through the
// factory of that name.
TEST(GameTypes, EveryTypeRoundTripsThroughTheFactoryOfItsName)
{
    std::set<std::string> names;
    for (const GameType& type : game_types())
    {
        SCOPED_TRACE(type.name);
        EXPECT_TRUE(names.insert(type.name).second) << "each name once";
        EXPECT_EQ(std::string(type.name).rfind("class tavok::sunvale::", 0), 0u);
        AbstractFactory* factory = find_factory(type.name);
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(registered_type_name(*type.type), type.name);

        void* made = factory->create_obj();
        const io::Object* object = factory->to_object(made);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(typeid(*object), *type.type);
        gametest::Writer first;
        first.out << object;
        factory->destroy(made);

        // A fresh product or plant names no data, which no save holds: its record is refused.
        if (*type.type == typeid(Product) || *type.type == typeid(Vegetation))
        {
            streamtest::Reader reader(first.bytes(), false);
            io::Object* read = nullptr;
            EXPECT_ANY_THROW(reader.in >> read);
            const std::unique_ptr<io::Object> owned(read);
            continue;
        }

        // What a record reads into writes that record again (a drop lands when it is read, so
        // the record of a fresh one may differ from the one read back).
        const auto through_factory = [&type](const std::string& bytes)
        {
            streamtest::Reader reader(bytes, false);
            io::Object* read = nullptr;
            reader.in >> read;
            const std::unique_ptr<io::Object> owned(read);
            EXPECT_TRUE(read && typeid(*read) == *type.type);
            gametest::Writer writer;
            writer.out << static_cast<const io::Object*>(read);
            return writer.bytes();
        };
        const std::string second = through_factory(first.bytes());
        EXPECT_EQ(through_factory(second), second);
    }
}

} // namespace
} // namespace tavok::sunvale
