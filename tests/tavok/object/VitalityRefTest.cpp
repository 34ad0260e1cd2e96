/*
 * Checks that a VitalityRef reports null once the object it watches has been destroyed. Objects
 * derive from VitalityInformer, and references to one object share a record that can outlive it.
 * The tests vary which side goes first and how references are copied, moved, assigned and reset.
 */
#include "tavok/object/VitalityRef.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

using tavok::VitalityInformer;
using tavok::VitalityRef;

struct Watched : VitalityInformer
{
    int value = 7;
};

TEST(VitalityRef, SeesTheObjectWhileItLivesAndNullAfterwards)
{
    auto object = std::make_unique<Watched>();
    VitalityRef first(object.get());
    VitalityRef copy = first;
    // The temporary ends at once, and its end must not release what the new reference holds.
    VitalityRef moved = VitalityRef(object.get());
    ASSERT_EQ(first.get(), object.get());
    EXPECT_EQ(copy.get_as<Watched>()->value, 7);
    EXPECT_TRUE(moved.is_alive());

    object.reset();
    // Every reference outlives the object; the sanitizer checks the record is freed once.
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(moved.get_as<Watched>(), nullptr);
    // A reference copied after the object's death must be just as null as its source.
    VitalityRef late = copy;
    EXPECT_FALSE(late.is_alive());
}

TEST(VitalityRef, ReferencesReleasedBeforeTheObjectLeaveItUsable)
{
    Watched object;
    {
        VitalityRef a(&object);
        VitalityRef b(&object);
        // Both already refer to the same object, so the assignment drops one hold and takes
        // another on the same thing.
        a = b;
        b.reset();
        EXPECT_EQ(b.get(), nullptr) << "a reset reference refers to nothing";
        EXPECT_EQ(a.get(), &object);
    }
    // All earlier references have been released by now, and the living object must still accept
    // new ones.
    VitalityRef again(&object);
    EXPECT_EQ(again.get(), &object);
}

TEST(VitalityRef, ACopiedObjectHasItsOwnLife)
{
    auto original = std::make_unique<Watched>();
    VitalityRef to_original(original.get());
    // The copy must not take over the original's record, or the reset below would make to_copy
    // null while its object still lives.
    Watched copy(*original);
    VitalityRef to_copy(&copy);
    original.reset();
    EXPECT_EQ(to_original.get(), nullptr);
    EXPECT_EQ(to_copy.get(), &copy);
}

TEST(VitalityRef, NullAndDefaultReferencesGiveNull)
{
    EXPECT_EQ(VitalityRef().get(), nullptr);
    EXPECT_EQ(VitalityRef(nullptr).get(), nullptr);
}

} // namespace
