/*
 * Checks the factories that make, copy and destroy objects by registered name. A Factory registers
 * itself when constructed and withdraws when destroyed, so its lifetime decides what find_factory
 * returns. The last tests cover RefsIoFactory, which makes count blocks for an existing object,
 * and the exception for a missing factory.
 */
#include "tavok/object/Factory.h"

#include "tavok/io/Object.h"
#include "tavok/object/FactoryExc.h"
#include "tavok/object/RefsIoFactory.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

struct Plain : tavok::io::Object
{
    void write(tavok::io::OStream&) const override {}
    void read(tavok::io::IStream&) override {}
    int value = 42;
};

TEST(Factory, LaterRegistrationHidesEarlierUntilDestroyed)
{
    const std::string name = "class factorytest::Hidden";
    // Held by pointer so that the test can end this registration at a chosen moment, after the
    // second one has come and gone.
    auto first = std::make_unique<tavok::Factory<Plain>>(name);
    EXPECT_EQ(tavok::find_factory(name), first.get());
    {
        const tavok::Factory<Plain> second(name);
        EXPECT_EQ(tavok::find_factory(name), &second);
    }
    EXPECT_EQ(tavok::find_factory(name), first.get());
    first.reset();
    EXPECT_EQ(tavok::find_factory(name), nullptr);
}

TEST(Factory, LongNamespaceNamesAreShortenedOnAMiss)
{
    const tavok::Factory<Plain> graphics("class tavok::g::Thing");
    const tavok::Factory<Plain> both("class a::math::b::win::C");
    struct Case
    {
        const char* lookup;
        const tavok::AbstractFactory* want;
    } cases[] = {
        {"class tavok::g::Thing", &graphics},           {"class tavok::graphics::Thing", &graphics},
        {"class a::mathematics::b::windows::C", &both}, {"class a::mathematics::b::win::C", &both},
        {"class tavok::graphic::Thing", nullptr},
    };
    // Both shortenings may be needed in one name, and parts that are already short are left alone.
    // Only whole namespace names count: "graphic" is not "graphics", so that lookup finds nothing.
    for (const Case& c : cases)
        EXPECT_EQ(tavok::find_factory(c.lookup), c.want) << c.lookup;
}

TEST(Factory, MakesCopiesAndDestroysObjects)
{
    tavok::Factory<Plain> factory("class factorytest::Plain");
    void* made = factory.create_obj();
    auto* plain = static_cast<Plain*>(made);
    plain->value = 7;
    // allocate gives raw memory with no object in it. uninitialized_copy constructs the copy
    // there, and only then may it be used or destroyed.
    void* storage = factory.allocate();
    void* copy = factory.uninitialized_copy(storage, made);
    EXPECT_EQ(static_cast<Plain*>(copy)->value, 7);
    // Factories pass objects as void*, which carries no type, so to_object is what recovers the
    // io::Object base.
    EXPECT_EQ(factory.to_object(copy), static_cast<tavok::io::Object*>(static_cast<Plain*>(copy)));
    factory.destroy(made);
    factory.destroy(copy);
    // Null is accepted.
    factory.destroy(nullptr);
    // The lookup also works in reverse, from the C++ type to the registered name, while the
    // factory exists.
    EXPECT_EQ(tavok::registered_type_name(typeid(Plain)), "class factorytest::Plain");
}

TEST(RefsIoFactory, MakesEmptyBlocksOfItsObjectAndCannotCopy)
{
    Plain object;
    tavok::RefsIoFactory<Plain> factory(&object);
    EXPECT_EQ(factory.name(), "") << "unregistered";
    void* counts = factory.create_obj();
    auto* data = static_cast<tavok::PtrRefsData*>(counts);
    // A new block starts with no owners. Whoever takes hold of the object has to do the counting.
    EXPECT_EQ(data->use, 0);
    EXPECT_EQ(data->weak, 0);
    // The raw counts pointer alone does not tell which object it belongs to, so block_of takes
    // both and returns the block that does.
    EXPECT_EQ(tavok::RefsIoFactory<Plain>::block_of(counts, &object)->get(), &object);
    EXPECT_THROW(factory.uninitialized_copy(nullptr, nullptr), tavok::FactoryExc);
    factory.destroy(counts); // the block only: the object is not the block's to delete
    factory.destroy(nullptr);
}

TEST(FactoryExc, MissingFactoryMessage)
{
    try
    {
        tavok::throw_factory_exception(std::string("class x::Y"));
        // Reached only if nothing was thrown.
        FAIL();
    }
    catch (const tavok::FactoryExc& e)
    {
        EXPECT_STREQ(e.what(), "Factory<class x::Y> not found");
        EXPECT_EQ(e.text(), "class x::Y");
        EXPECT_EQ(e.code(), 0);
    }
}

} // namespace
