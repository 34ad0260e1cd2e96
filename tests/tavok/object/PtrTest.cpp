/*
 * Checks the reference counting of Ptr: how owners join a count block, and that the object goes
 * with its last owner and not before. Counted raises and lowers an outside counter, so the tests
 * can see exactly when objects live and die.
 */
#include "tavok/object/Ptr.h"

#include <gtest/gtest.h>

namespace
{

struct Counted
{
    explicit Counted(int& live) : live(live) { ++live; }
    // Virtual because a Derived may be deleted through a Ptr<Counted>.
    virtual ~Counted() { --live; }
    int& live;
};
struct Derived : Counted
{
    using Counted::Counted;
};

TEST(Ptr, CountsOwnersAndDisposesWithTheLast)
{
    int live = 0;
    {
        tavok::Ptr<Derived> a(new Derived(live));
        EXPECT_EQ(a.use_count(), 1);
        tavok::Ptr<Counted> b(a); // a related type shares the block
        tavok::Ptr<Counted> c;
        c.share(b);
        EXPECT_EQ(a.use_count(), 3);
        // Each owner is counted in weak as well as in use.
        EXPECT_EQ(a.refs()->weak, 3);
        c.reset(c.get()); // already held: nothing happens
        EXPECT_EQ(a.use_count(), 3);
        b.reset();
        EXPECT_EQ(a.use_count(), 2);
        EXPECT_EQ(tavok::dynamic_ptr_cast<Derived>(c).get(), a.get());
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
}

TEST(Ptr, ResetWithAGivenBlockJoinsIt)
{
    int live = 0;
    tavok::Ptr<Counted> a(new Counted(live));
    tavok::Ptr<Counted> b;
    // Passing a's block makes b a second owner. A fresh block would count separately and delete
    // the object twice.
    b.reset(a.get(), a.refs());
    EXPECT_EQ(a.use_count(), 2);
    a.reset();
    EXPECT_EQ(live, 1);
    b.reset(new Counted(live)); // the old object goes with its last owner
    EXPECT_EQ(live, 1);
    b.reset();
    EXPECT_EQ(live, 0);
}

} // namespace
