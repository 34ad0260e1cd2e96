/*
 * Checks that copying a graph of linked objects keeps its shape. Part's copy constructor sends its
 * links through the current CloneRegistry, which remembers the copy made for each source, so a
 * part reached twice is copied once and cycles close. Registries nest: constructing one makes it
 * current, and its end brings back the one before. The tests count copy constructions in g_copies
 * and set it to zero before the part they measure.
 */
#include "tavok/object/CloneRegistry.h"

#include "tavok/object/Factory.h"
#include "tavok/object/FactoryExc.h"

#include <gtest/gtest.h>

namespace
{
using tavok::CloneRegistry;
using tavok::Ptr;

int g_copies = 0;

// A controller-like object: a shared link to another part and a plain link back to its owner,
// copied through the current registry as the animation types copy theirs.
struct Part : tavok::io::Object
{
    Part() = default;
    // The shared link is followed first, then the back link. By the time a part asks for its
    // owner, the owner's copy is normally known already, because the owner's own copy constructor
    // is what led here.
    Part(const Part& other) : tavok::io::Object(other), name(other.name)
    {
        ++g_copies;
        // In a cycle this call can come back to the object being built. The registry must
        // therefore know a copy's address before its constructor has finished.
        next = CloneRegistry::clone_shared(other.next);
        if (other.owner)
        {
            // An owner already copied is reused. Otherwise it is cloned under the current
            // registry, or under a new one when no registry is active.
            CloneRegistry* registry = CloneRegistry::current();
            tavok::io::Object* mapped = registry ? registry->find(other.owner) : nullptr;
            owner = static_cast<Part*>(mapped     ? mapped
                                       : registry ? registry->clone(*other.owner)
                                                  : CloneRegistry::clone_scoped(*other.owner));
        }
    }
    void write(tavok::io::OStream&) const override {}
    void read(tavok::io::IStream&) override {}

    std::string name;
    Ptr<Part> next;
    Part* owner = nullptr;
};

// Cloning goes by the object's dynamic type and needs a factory for it. Without one it throws
// FactoryExc, as the last test shows.
const tavok::Factory<Part> part_factory("class clonetest::Part");

TEST(CloneRegistry, CopiesSharedAndCyclicPartsWithTheSameSharing)
{
    // root owns (shared) a and b; a.next = b and b.next = a: a cycle with a shared member.
    Part root;
    root.name = "root";
    Ptr<Part> a(new Part), b(new Part);
    a->name = "a";
    b->name = "b";
    a->next = b;
    b->next = a;
    a->owner = &root;
    b->owner = &root;
    root.next = a;

    g_copies = 0;
    // The copy runs root, then a through root.next, then b through a.next. b.next leads back to a,
    // whose copy is found, so the count stops at 3.
    Part* copy = CloneRegistry::clone_scoped(root);
    EXPECT_EQ(CloneRegistry::current(), nullptr) << "the top-level copy restores no registry";
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(g_copies, 3) << "each source copied once";
    Part* ca = copy->next.get();
    ASSERT_NE(ca, nullptr);
    Part* cb = ca->next.get();
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(ca, a.get());
    EXPECT_EQ(ca->name, "a");
    EXPECT_EQ(cb->name, "b");
    EXPECT_EQ(cb->next.get(), ca) << "the cycle closes on the copy, not a third object";
    EXPECT_EQ(ca->owner, copy) << "the back link points at the new root";
    EXPECT_EQ(cb->owner, copy);
    // Two count blocks for one object would each reach zero and delete it twice.
    EXPECT_EQ(copy->next.refs(), cb->next.refs()) << "both paths to a's copy share one block";

    // Break the cycles so that everything is freed.
    cb->next.reset();
    // The source parts hold each other as well, so the locals a and b alone could not free them.
    b->next.reset();
    delete copy;
}

TEST(CloneRegistry, SecondCloneUnderOneRegistryIsTheSameCopy)
{
    Part p;
    p.name = "p";
    CloneRegistry outer;
    {
        CloneRegistry registry;
        tavok::io::Object* first = registry.clone(p);
        EXPECT_EQ(registry.find(&p), first);
        EXPECT_EQ(CloneRegistry::current(), &registry);
        g_copies = 0;
        // This direct copy bypasses the registry and accounts for the first count. It has its own
        // address, so the earlier clone of p does not stand in for it.
        Ptr<tavok::io::Object> source(new Part(p));
        Ptr<tavok::io::Object> s1 = CloneRegistry::clone_shared(source);
        Ptr<tavok::io::Object> s2 = CloneRegistry::clone_shared(source);
        EXPECT_EQ(s1.get(), s2.get());
        EXPECT_EQ(g_copies, 2) << "the source itself and one shared copy";
        // clone returns a plain pointer that the registry does not own, so the test must delete
        // it.
        delete first;
    }
    EXPECT_EQ(CloneRegistry::current(), &outer) << "an inner registry restores the outer one";
}

TEST(CloneRegistry, EmptySourceAndMissingFactory)
{
    EXPECT_FALSE(CloneRegistry::clone_shared(Ptr<tavok::io::Object>()));
    struct Unregistered : tavok::io::Object
    {
        void write(tavok::io::OStream&) const override {}
        void read(tavok::io::IStream&) override {}
    } u;
    try
    {
        // The cast hides the concrete type, so the factory has to be looked up at run time, and
        // this local struct has none.
        CloneRegistry::clone_scoped(static_cast<const tavok::io::Object&>(u));
        FAIL();
    }
    catch (const tavok::FactoryExc& e)
    {
        EXPECT_STREQ(e.what(), "Factory<> not found");
    }
    EXPECT_EQ(CloneRegistry::current(), nullptr) << "restored after a failed copy";
}

} // namespace
