/*
 * Writes interpolators to byte streams, reads them back and compares bytes, keys and values, for
 * current layouts, older ones and damaged records. Hand-made records are built with Bytes and f32,
 * where nested calls append the innermost value first. Several tests put a spare key into the
 * target before reading, so its absence or presence afterwards tells whether the read replaced the
 * keys or added to them. Damaged records must leave the stream failed, whether or not its mask
 * lets it throw.
 */
#include "tavok/interpolation/CubicInterpolator.h"
#include "tavok/interpolation/DiscreteInterpolator.h"
#include "tavok/interpolation/LinearInterpolator.h"
#include "tavok/interpolation/TestHelpers.h"
#include "tavok/io/Failure.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/StreamTestObjects.h"

#include <bit>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using namespace tavok::g;
using streamtest::Bytes;
using streamtest::Reader;
using streamtest::Writer;
using tavok::io::Stream;
using tavok::math::Quaternion;
using tavok::math::Vector2;
using tavok::math::Vector3;

using LinearFloat = LinearInterpolator<LinearKey<float>>;

// Keys as (time, value) pairs of a float interpolator.
template <typename Interpolator>
std::vector<std::pair<float, float>> keys_of(const Interpolator& interpolator)
{
    // The pairs hold the time first, the reverse of the keys' own braces: the key {20, 2} comes
    // out here as {2, 20}.
    std::vector<std::pair<float, float>> out;
    for (const auto& key : interpolator.keys())
        out.emplace_back(key.time, key.value);
    return out;
}

using interpolator_test::f32;
using interpolator_test::with_keys;

TEST(InterpolatorRecord, LinearWritesMarkerRangeAndKeysInTimeOrder)
{
    // Key braces give the value first, then the time. The later key goes in first, so the expected
    // bytes also prove the sorting.
    auto interpolator = with_keys<LinearFloat>({{20, 2}, {10, 0.5f}});
    interpolator.set_time_range(0.5f, 2);
    Writer w;
    interpolator.write(w.out);
    Bytes expected;
    expected.u32(static_cast<uint32_t>(-255));
    // Reads from the inside out: first time 0.5, last time 2, then the count of two keys. Each key
    // follows as value, then time.
    f32(f32(expected, 0.5f), 2).u32(2);
    f32(f32(expected, 10), 0.5f);
    f32(f32(expected, 20), 2);
    EXPECT_EQ(w.bytes(), expected.str());

    Reader r(w.bytes(), false);
    LinearFloat copy;
    // Value 99 at time 7 has no counterpart in the record, so it would show up as a third pair if
    // read() kept old keys.
    copy.insert({99, 7});
    copy.read(r.in);
    EXPECT_TRUE(r.in.good());
    EXPECT_EQ(keys_of(copy), (std::vector<std::pair<float, float>>{{0.5f, 10}, {2, 20}}))
        << "the set is cleared";
    EXPECT_EQ(copy.first_time(), 0.5f);
    EXPECT_EQ(copy.last_time(), 2.0f);
}

TEST(InterpolatorRecord, LinearOlderFormsAddToThePresentKeys)
{
    // The form without marker starts with the first time itself (1.0f), read from the same place.
    Bytes no_marker;
    f32(f32(no_marker, 1), 3).u32(1);
    f32(f32(no_marker, 30), 3);
    Bytes older;
    // The marker -256 stands in front of the very bytes of the form without marker, so one set of
    // expectations serves both.
    older.u32(static_cast<uint32_t>(-256));
    older.raw(no_marker.str());

    for (const Bytes* bytes : {&older, &no_marker})
    {
        Reader r(bytes->str(), false);
        LinearFloat interpolator;
        // Time 1 differs from the record's only key time, 3, so both keys can stand side by side
        // after the read.
        interpolator.insert({10, 1});
        interpolator.read(r.in);
        EXPECT_TRUE(r.in.good());
        EXPECT_EQ(keys_of(interpolator), (std::vector<std::pair<float, float>>{{1, 10}, {3, 30}}));
        EXPECT_EQ(interpolator.first_time(), 1.0f);
        EXPECT_EQ(interpolator.last_time(), 3.0f);
        // The form without marker is 20 bytes long and the marked one 24. Ending exactly there
        // shows that the first time, taken as a possible marker and then read again, was not
        // counted twice.
        EXPECT_EQ(r.in.tell(), static_cast<int64_t>(bytes->str().size())) << "nothing left unread";
    }
}

TEST(InterpolatorRecord, DiscreteRecordRoundTripsVectors)
{
    using Discrete = DiscreteInterpolator<DiscreteKey<Vector3<float>>>;
    auto interpolator = with_keys<Discrete>({{{1, 2, 3}, 0}, {{4, 5, 6}, 1}});
    interpolator.set_time_range(0, 1);
    Writer w;
    interpolator.write(w.out);
    // The sum is one leading byte, the first and last time, the count, and 16 bytes for each key:
    // three float components and a time.
    ASSERT_EQ(w.bytes().size(), 1u + 4 + 4 + 4 + 2 * 16);
    EXPECT_EQ(w.bytes()[0], '\0');

    Reader r(w.bytes(), false);
    Discrete copy;
    // The read must drop this key too; otherwise the size check below would find three.
    copy.insert({{9, 9, 9}, 5});
    copy.read(r.in);
    EXPECT_TRUE(r.in.good());
    ASSERT_EQ(copy.keys().size(), 2u);
    EXPECT_EQ(copy.value(0.5f), (Vector3<float>(1, 2, 3)));
    EXPECT_EQ(copy.value(1), (Vector3<float>(4, 5, 6)));
}

TEST(InterpolatorRecord, BrokenKeyListsFailTheStream)
{
    // Returns a fresh Bytes on every call, so the cases can each append their own count and keys
    // without sharing a buffer.
    const auto range = []
    {
        Bytes b;
        f32(f32(b, 0), 1);
        return b;
    };
    const struct
    {
        const char* what;
        uint32_t marker;
        Bytes tail;
        // The current form clears the spare key before the count is judged, the older one keeps
        // it. With a count of 3 and data that stops after the second key's value, the one complete
        // key is added: 0 + 1 or 1 + 1.
        size_t keys_kept;
    } cases[] = {
        {"huge count", static_cast<uint32_t>(-255), range().u32(0xFFFFFFF), 0},
        {"huge count, older form", static_cast<uint32_t>(-256), range().u32(0x7FFFFFFF), 1},
        {"negative count", static_cast<uint32_t>(-255), range().u32(0x80000000), 0},
        {"ends in the second key", static_cast<uint32_t>(-255), f32(f32(range().u32(3), 10), 0).u32(0), 1},
        {"ends in the second key, older form", static_cast<uint32_t>(-256),
         f32(f32(range().u32(3), 10), 0).u32(0), 2},
    };
    for (const auto& c : cases)
    {
        Reader r(Bytes().u32(c.marker).raw(c.tail.str()).str(), false);
        LinearFloat interpolator;
        interpolator.insert({5, 7}); // kept by the older form
        // Both checks are needed: the exception tells the caller at once, while ok() shows that
        // the stream stays failed after the exception was caught.
        EXPECT_THROW(interpolator.read(r.in), tavok::io::Failure) << c.what;
        EXPECT_FALSE(r.in.ok()) << c.what;
        EXPECT_EQ(interpolator.keys().size(), c.keys_kept) << c.what;
    }
}

TEST(InterpolatorRecord, RecordWithoutMarkerNeedsAStreamThatCanStepBack)
{
    Bytes no_marker;
    f32(f32(no_marker, 1), 3).u32(0);
    // The first four bytes must be taken before the reader can know that they are a time and no
    // marker. This buffer refuses the step back that would read them as a time again.
    streamtest::UnseekableBuf buffer(no_marker.str());
    tavok::io::IStream in(&buffer);
    // With an empty mask the failure is only recorded in the state, so read() returns and ok() can
    // be checked.
    in.exceptions(0);
    LinearFloat interpolator;
    interpolator.read(in);
    EXPECT_FALSE(in.ok()) << "reading on would misplace every later value";
}

TEST(InterpolatorRecord, CubicRoundTripAndCountMarker)
{
    CubicInterpolator<Vector2<float>> curve;
    curve.add_key({0, 0}, 0);
    curve.add_key({10, 20}, 2);
    curve.set_end_tangent({0, 0});
    // Without this call the tangents would not be computed yet when the record is written, and the
    // check of out_tangent on the copy would have nothing to compare.
    curve.value(1); // builds: the tangents travel with the record
    Writer w;
    curve.write(w.out);
    // The count sits at offset 4 + 12 = 16, which is where the marker is inserted below. The 28
    // bytes of a key are seven floats: point, two tangents and time.
    ASSERT_EQ(w.bytes().size(), 4u + 12 + 4 + 2 * 28 + 3 + 16);

    // The same record with the count behind the marker 0xFFFFFFFE.
    std::string marked = w.bytes();
    marked.insert(16, Bytes().u32(0xFFFFFFFE).str());

    for (const std::string& bytes : {w.bytes(), marked})
    {
        Reader r(bytes, false);
        CubicInterpolator<Vector2<float>> copy;
        // A key at time 9 would make the size 3 and move the end of the curve if it survived the
        // read.
        copy.add_key({5, 5}, 9);
        copy.read(r.in);
        EXPECT_TRUE(r.in.good());
        ASSERT_EQ(copy.keys().size(), 2u);
        // No start tangent was given, so the first key follows its chord: (10, 20) - (0, 0).
        EXPECT_EQ(copy.keys()[0].out_tangent, (Vector2<float>(10, 20)));
        EXPECT_EQ(copy.value(2), (Vector2<float>(10, 20)));
        EXPECT_EQ(copy.value(1), curve.value(1));
    }
}

TEST(InterpolatorRecord, CubicWithHugeCountFailsAtTheEndOfTheData)
{
    Bytes bytes;
    bytes.u32(1);
    // The three floats bring the count to offset 16 as in a whole record. Only 8 bytes follow it,
    // less than one key of 28, so no key may be kept.
    f32(f32(f32(bytes, 0), 0), 0).u32(0xFFFFFFF0).u32(0).u32(0);
    Reader r(bytes.str(), false);
    CubicInterpolator<Vector2<float>> curve;
    EXPECT_THROW(curve.read(r.in), tavok::io::Failure);
    EXPECT_TRUE(curve.keys().empty());
}

TEST(InterpolatorRecord, FactoriesRecreateInterpolatorsFromObjectRecords)
{
    using LinearRotation = LinearInterpolator<LinearKey<Quaternion<float>>>;
    auto rotation = std::make_unique<LinearRotation>(with_keys<LinearRotation>({{{0, 0, 1, 0}, 3}}));
    Writer w;
    w.out.write_header();
    w.out << static_cast<const LinearRotation*>(rotation.get());
    // The full spelling is pinned because the reader looks up the factory by the name stored in
    // the record.
    EXPECT_NE(w.bytes().find("class tavok::g::LinearInterpolator<struct tavok::g::LinearKey<class "
                             "tavok::math::Quaternion<float> > >"),
              std::string::npos);

    Reader r(w.bytes());
    // read_object() hands over a plain pointer that the caller must own. The cast then proves that
    // the right type was created, not merely some object.
    std::unique_ptr<tavok::io::Object> read(r.in.read_object());
    const auto* copy = dynamic_cast<const LinearRotation*>(read.get());
    ASSERT_NE(copy, nullptr);
    // Time 0 lies before the only key, at time 3, so the value of that key comes back unblended.
    EXPECT_EQ(copy->value(0), (Quaternion<float>(0, 0, 1, 0)));
}

} // namespace
