#include "tavok/interpolation/Controller.h"

#include "tavok/interpolation/ControlledObj.h"
#include "tavok/interpolation/DiscreteTransformationController.h"
#include "tavok/interpolation/LinearController.h"
#include "tavok/interpolation/MethodLinearController.h"
#include "tavok/interpolation/TestHelpers.h"
#include "tavok/interpolation/TransformationController.h"
#include "tavok/io/Failure.h"
#include "tavok/io/StreamTestObjects.h"
#include "tavok/object/CloneRegistry.h"
#include "tavok/object/Factory.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace controllertest
{

// A controlled object with one float setter.
struct Lamp : tavok::g::ControlledObj
{
    // -1 is a value that no track or default in these tests produces, so it shows that the setter
    // hasn't run.
    float alpha = -1;
    int updates = 0;
    void set_alpha(float value)
    {
        alpha = value;
        ++updates;
    }
};

// Laid out like a lamp, so that a lamp's setter run on it by mistake shows in its fields.
struct Morph : tavok::g::ControlledObj
{
    float time = -1;
    int updates = 0;
};

using AlphaController = tavok::g::MethodLinearController<Lamp, float, &Lamp::set_alpha>;

// The names must match those stored in the streams: the Lamp round trip needs both factories, and
// the broken list further down spells out the Lamp's name by hand.
const tavok::Factory<Lamp> lamp_factory("class controllertest::Lamp");
const tavok::Factory<AlphaController> alpha_factory("class controllertest::AlphaController");

} // namespace controllertest

namespace
{

using namespace tavok::g;
using controllertest::AlphaController;
using controllertest::Lamp;
using interpolator_test::f32;
using interpolator_test::with_keys;
using streamtest::Bytes;
using streamtest::Reader;
using streamtest::Writer;
using tavok::Ptr;
using tavok::math::Matrix4;
using tavok::math::Quaternion;
using tavok::math::Vector3;

using FloatTrack = LinearInterpolator<LinearKey<float>>;
using VectorTrack = LinearInterpolator<LinearKey<Vector3<float>>>;

// As the end of a window it means that the window never closes, so repeating leaves later times as
// they are.
constexpr float infinity = std::numeric_limits<float>::infinity();

// The empty update makes the class concrete and leaves the base class's timing and record as the
// only things under test.
struct TimeOnly : Controller
{
    void update(float) override {}
};

// The record of a controller: version 0xFF02, flags, the null target, loop mode and window.
Bytes controller_record(int32_t loop_mode, float start, float end, float offset = 0, float speed = 1)
{
    // The first flag is enabled, the second removal on update. The nested calls run from the
    // inside out, so the floats are stored as start, end, offset, speed.
    Bytes bytes;
    bytes.u16(0xFF02).u8(1).u8(0).u32(0).u32(static_cast<uint32_t>(loop_mode));
    f32(f32(f32(f32(bytes, start), end), offset), speed);
    return bytes;
}

// Mode 0 clamps, mode 1 repeats and the others go back and forth. Over [0, 8], repeating turns 14
// into 14 - 8 = 6 and -2 into 6. Back and forth has a period of 16: 14 gives 16 - 14 = 2, and 22
// gives 22 - 16 = 6. At exactly 8, repeating is back at 0 while the other is at its far end.
TEST(Controller, LocalTimeFoldsTheClockIntoTheWindow)
{
    const struct
    {
        int loop_mode;
        float start, end, clock, expected;
    } cases[] = {
        {1, 0, infinity, 2.5f, 2.5f},
        {1, 0, infinity, -1, 0}, // open window: clamped
        {1, 0, 8, 14, 6},
        {1, 0, 8, 8, 0},
        {1, 0, 8, -2, 6},
        {2, 0, 8, 14, 2},
        {2, 0, 8, 22, 6},
        {2, 0, 8, 8, 8},
        {2, 0, 8, -2, 2},
        {7, 0, 8, 14, 2}, // every mode but 0 and 1 plays back and forth
        {0, 2, 4, 1, 2},
        {0, 2, 4, 5, 4},
        {0, 2, 4, 3, 3},
        {1, 5, 3, 9, 5},
        {2, 5, 5, 9, 5}, // empty or reversed window: its start
    };
    for (const auto& c : cases)
    {
        TimeOnly controller;
        controller.set_loop_mode(c.loop_mode);
        controller.set_start(c.start);
        controller.set_end(c.end);
        EXPECT_FLOAT_EQ(controller.local_time(c.clock), c.expected)
            << "mode " << c.loop_mode << " [" << c.start << ", " << c.end << "] at " << c.clock;
        // The folded time is also stored, and a disabled controller goes on returning it.
        EXPECT_FLOAT_EQ(controller.current_time(), c.expected);
    }
}

// Speed is applied before the offset: 3 * 2 + 1 = 7, where the other order would give 8. The
// default window is open at its end, so 7 isn't folded.
TEST(Controller, SpeedOffsetAndDisabling)
{
    TimeOnly controller;
    controller.set_speed(2);
    controller.set_offset(1);
    EXPECT_FLOAT_EQ(controller.local_time(3), 7);
    controller.set_enabled(false);
    EXPECT_FLOAT_EQ(controller.local_time(100), 7) << "a disabled controller keeps its last time";
}

// Writing uses the newest form, while reading accepts four. Fields that an older record lacks show
// up with the defaults: loop mode 1, start 0, speed 1.
TEST(Controller, RecordVersions)
{
    TimeOnly written;
    written.set_loop_mode(0);
    written.set_start(1);
    written.set_end(9);
    written.set_offset(0.5f);
    written.set_speed(2);
    Writer w;
    written.write(w.out);
    EXPECT_EQ(w.bytes(), controller_record(0, 1, 9, 0.5f, 2).str());

    // The bytes are the enabled flag, the null target and the loop mode, then start 3, end 4,
    // offset 5 and speed 6.
    Bytes old_version;
    old_version.u16(0xFF01).u8(0).u32(0).u32(2);
    f32(f32(f32(f32(old_version, 3), 4), 5), 6);
    Bytes oldest;
    oldest.u16(0xFF00).u32(0).u32(0);
    Bytes unversioned;
    unversioned.u32(0).u32(0); // int32 enabled (its low half read first as a version) and the target

    const struct
    {
        const char* what;
        std::string bytes;
        bool enabled;
        int loop_mode;
        float start, speed;
    } cases[] = {
        {"0xFF02", controller_record(0, 1, 9, 0.5f, 2).str(), true, 0, 1, 2},
        {"0xFF01: no removal flag", old_version.str(), false, 2, 3, 6},
        {"0xFF00: the flag and the target only", oldest.str(), false, 1, 0, 1},
        {"no version", unversioned.str(), false, 1, 0, 1},
    };
    for (const auto& c : cases)
    {
        Reader r(c.bytes, false);
        TimeOnly read;
        read.set_remove_on_update(true);
        read.read(r.in);
        EXPECT_TRUE(r.in.good()) << c.what;
        // The record must be used up exactly; a byte too many or too few would shift whatever
        // follows it in a larger stream.
        EXPECT_EQ(r.in.tell(), static_cast<int64_t>(c.bytes.size())) << c.what;
        EXPECT_EQ(read.enabled(), c.enabled) << c.what;
        EXPECT_EQ(read.loop_mode(), c.loop_mode) << c.what;
        EXPECT_EQ(read.start(), c.start) << c.what;
        EXPECT_EQ(read.speed(), c.speed) << c.what;
    }
}

// Keys are written as value, then time: 10 at time 0 and 20 at time 2. The clock 3 repeats to time
// 1, halfway between them, which gives 15.
TEST(LinearController, AppliesTheTrackAtItsTimeAndRoundTrips)
{
    auto track = std::make_unique<FloatTrack>(with_keys<FloatTrack>({{10, 0}, {20, 2}}));
    track->set_time_range(0, 2);
    Ptr<FloatTrack> shared(track.release());

    Lamp lamp;
    Ptr<Controller> controller(new AlphaController);
    static_cast<AlphaController&>(*controller).set_interpolator(shared);
    // Copies the track's time range into the window, so the track must be set first.
    static_cast<AlphaController&>(*controller).update_key_range();
    lamp.add_controller(controller);
    lamp.update(3); // repeat over [0, 2]: time 1
    EXPECT_FLOAT_EQ(lamp.alpha, 15);

    // The lamp with its list written through an object stream and read back.
    Writer w;
    w.out.write_header();
    w.out << static_cast<const Lamp*>(&lamp);
    Reader r(w.bytes());
    std::unique_ptr<tavok::io::Object> object(r.in.read_object());
    auto* copy = dynamic_cast<Lamp*>(object.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->controllers().size(), 1u);
    const auto& read = dynamic_cast<const AlphaController&>(*copy->controllers().front());
    EXPECT_EQ(read.start(), 0);
    EXPECT_EQ(read.end(), 2) << "the window spans the keys";
    EXPECT_EQ(read.target(), nullptr) << "set by the next update";
    // A quarter of the way from 10 to 20 is 12.5, so the track came through the stream with its
    // keys.
    copy->update(0.5f);
    EXPECT_FLOAT_EQ(copy->alpha, 12.5f);
}

// Without a track the key range is left reversed, from the largest float to 0. The local time then
// rests at the start, and the default value is applied whatever the time is.
TEST(LinearController, WithoutTrackAppliesTheDefaultAndDisabledAppliesNothing)
{
    Lamp lamp;
    Ptr<Controller> controller(new AlphaController);
    auto& alpha = static_cast<AlphaController&>(*controller);
    alpha.set_default_value(0.25f);
    alpha.update_key_range();
    EXPECT_EQ(alpha.start(), std::numeric_limits<float>::max());
    EXPECT_EQ(alpha.end(), 0);
    lamp.add_controller(controller);
    lamp.update(5);
    EXPECT_FLOAT_EQ(lamp.alpha, 0.25f);

    alpha.set_enabled(false);
    // Reset by hand, so that a setter call from the disabled controller would show.
    lamp.alpha = -1;
    lamp.update(6);
    EXPECT_EQ(lamp.alpha, -1);
}

// The controller accepts a target of another class but must not call the setter on it. Without the
// check, the morph's time would become 0.5 and its counter 1, as its fields lie where the lamp's
// do.
TEST(LinearController, SetterRunsOnlyOnItsOwnClass)
{
    controllertest::Morph morph;
    Lamp lamp;
    Ptr<Controller> on_morph(new AlphaController);
    Ptr<Controller> on_lamp(new AlphaController);
    for (const Ptr<Controller>& controller : {on_morph, on_lamp})
        static_cast<AlphaController&>(*controller).set_default_value(0.5f);
    morph.add_controller(on_morph);
    lamp.add_controller(on_lamp);
    morph.update(1);
    lamp.update(1);

    EXPECT_EQ(on_morph->target(), &morph) << "the controller ran on the morph";
    EXPECT_EQ(morph.time, -1);
    EXPECT_EQ(morph.updates, 0);
    EXPECT_FLOAT_EQ(lamp.alpha, 0.5f);
    EXPECT_EQ(lamp.updates, 1);
}

// The transformation record with null tracks: marker, tracks, defaults and base matrix.
Bytes transformation_record(Bytes prefix, const Vector3<float>& position, const Quaternion<float>& rotation,
                            const Vector3<float>& scale, const Vector3<float>& base_translation)
{
    // Ten defaults: position, rotation with w last, and scale.
    for (const float f : {position.x(), position.y(), position.z(), rotation.x(), rotation.y(), rotation.z(),
                          rotation.w(), scale.x(), scale.y(), scale.z()})
        f32(prefix, f);
    // Three rows of an identity matrix, each with a 0 in the fourth column. The base translation
    // forms the last row, so points are multiplied as row vectors.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            f32(prefix, r == c ? 1.0f : 0.0f);
    f32(f32(f32(prefix, base_translation.x()), base_translation.y()), base_translation.z());
    return f32(prefix, 1);
}

Bytes null_tracks(int count)
{
    Bytes bytes;
    for (int i = 0; i < 2 * count; ++i)
        bytes.u32(0); // a null object record and a null count record each
    return bytes;
}

// The four prefixes differ in marker and number of tracks but are followed by the same defaults
// and base, so each must lead to the same matrix. With no track to sample, the defaults alone
// decide the result.
TEST(TransformationController, DefaultsComposeWithTheBaseInEveryRecordForm)
{
    // Rotation left unnormalised: (0, 0, 1, 1) is a quarter turn about z scaled by sqrt(2).
    const Vector3<float> position(10, 20, 30);
    const Quaternion<float> rotation(0, 0, 1, 1);
    const Vector3<float> scale(2, 2, 2);
    const Vector3<float> base(1, 2, 3);
    const std::string head = controller_record(1, 0, infinity).str();

    const struct
    {
        const char* what;
        Bytes prefix;
    } forms[] = {
        {"-254", Bytes().raw(head).u32(static_cast<uint32_t>(-254)).raw(null_tracks(3).str())},
        {"-255 with discrete tracks",
         Bytes().raw(head).u32(static_cast<uint32_t>(-255)).raw(null_tracks(6).str())},
        {"-256", Bytes().raw(head).u32(static_cast<uint32_t>(-256)).raw(null_tracks(3).str())},
        {"no marker", Bytes().raw(head).raw(null_tracks(3).str())},
    };
    for (const auto& form : forms)
    {
        const std::string bytes = transformation_record(form.prefix, position, rotation, scale, base).str();
        Reader r(bytes, false);
        TransformationController controller;
        controller.read(r.in);
        ASSERT_TRUE(r.in.good()) << form.what;
        // The form with discrete tracks holds three more null tracks than the others; skipping
        // them wrongly would leave the position short of the end.
        EXPECT_EQ(r.in.tell(), static_cast<int64_t>(bytes.size())) << form.what;
        // Reading recomputes the window from the tracks, so the start of 0 stored in the record
        // doesn't survive.
        EXPECT_EQ(controller.start(), 100000) << "the window of no track";
        controller.update(0);

        // (1, 0, 0): minus the base (0, -2, -3), scaled (0, -4, -6), times the conjugate's
        // unnormalised block [[-1, -2, 0], [2, -1, 0], [0, 0, 1]] gives (-8, 4, -6), plus the
        // position: (2, 24, 24).
        const Vector3<float> p = controller.current_matrix().transform_point(Vector3<float>(1, 0, 0));
        EXPECT_EQ(p, (Vector3<float>(2, 24, 24))) << form.what;

        // The same defaults with a marker of 0. The base (1, 2, 3) is added once more to (2, 24,
        // 24), which gives (3, 26, 27).
        Reader rd(transformation_record(Bytes().raw(head).u32(0).raw(null_tracks(3).str()), position,
                                        rotation, scale, base)
                      .str(),
                  false);
        DiscreteTransformationController discrete;
        discrete.read(rd.in);
        discrete.update(0);
        EXPECT_EQ(discrete.current_matrix().transform_point(Vector3<float>(1, 0, 0)),
                  (Vector3<float>(3, 26, 27)))
            << "the discrete form ends with the base again";
    }
}

// The track moves from 0 to 4 along x between times 1 and 3. It serves as both position and scale,
// with a null rotation track between the two.
TEST(TransformationController, TracksShareAcrossAStreamAndSetTheWindow)
{
    auto moves = std::make_unique<VectorTrack>(with_keys<VectorTrack>({{{0, 0, 0}, 1}, {{4, 0, 0}, 3}}));
    moves->set_time_range(1, 3);
    const Ptr<VectorTrack> track(moves.release());

    // A record whose position and scale are one track.
    Writer w;
    w.out.write_header();
    const std::string head = controller_record(0, 0, infinity).str();
    w.out.write(head.data(), head.size());
    // The second insertion of the same track must be stored as a reference to the first; otherwise
    // the reader would build two separate tracks.
    w.out << TransformationController::marker << track
          << Ptr<LinearInterpolator<LinearKey<Quaternion<float>>>>() << track;
    // Only the identity rotation matters here, because position and scale come from the track.
    const std::string tail =
        transformation_record(Bytes(), {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, {0, 0, 0}).str();
    w.out.write(tail.data(), tail.size());

    Reader r(w.bytes());
    TransformationController controller;
    controller.read(r.in);
    ASSERT_TRUE(r.in.good());
    ASSERT_TRUE(controller.position_interpolator());
    EXPECT_EQ(controller.position_interpolator().get(), controller.scale_interpolator().get())
        << "one track read twice is one object";
    // The stored window [0, infinity) gives way to the time range of the tracks.
    EXPECT_EQ(controller.start(), 1);
    EXPECT_EQ(controller.end(), 3);

    controller.update(2); // clamped window [1, 3]: position (2, 0, 0), scale (2, 0, 0)
    const Matrix4<float>& m = controller.current_matrix();
    // The x of 1 is scaled by 2 and moved by 2, which gives 4.
    EXPECT_EQ(m.transform_point(Vector3<float>(1, 0, 0)), (Vector3<float>(4, 0, 0)));

    // Written again, the record reads back the same.
    Writer again;
    again.out.write_header();
    controller.write(again.out);
    Reader back(again.bytes());
    TransformationController copy;
    copy.read(back.in);
    copy.update(2);
    EXPECT_EQ(copy.current_matrix().elements(), m.elements());
}

// Adding a controller sets its target at once, and a null entry is allowed and skipped. The marked
// controller stands between two live ones, so a removal that upset the walk through the list would
// lose the last one's update.
TEST(ControlledObj, UpdateDropsMarkedControllersAndUpdatesTheRest)
{
    Lamp lamp;
    Ptr<Controller> first(new AlphaController);
    Ptr<Controller> doomed(new AlphaController);
    Ptr<Controller> last(new AlphaController);
    lamp.add_controller(first);
    lamp.add_controller(Ptr<Controller>());
    lamp.add_controller(doomed);
    lamp.add_controller(last);
    EXPECT_EQ(doomed->target(), &lamp);
    doomed->set_remove_on_update(true);
    lamp.update(0);
    EXPECT_EQ(lamp.controllers().size(), 3u) << "the null entry stays, the marked one goes";
    EXPECT_EQ(lamp.updates, 2) << "the controllers after the removed one still ran";

    lamp.remove_controller(last.get());
    // Removing a controller that is no longer in the list does nothing; the null entry and the
    // first controller remain.
    lamp.remove_controller(last.get());
    EXPECT_EQ(lamp.controllers().size(), 2u);
}

// The clone has its own controller, attached to the clone, but uses the original's track. With a
// single key the track gives 3 at time 0.
TEST(ControlledObj, CopyClonesControllersOntoTheCopyAndSharesTracks)
{
    Lamp lamp;
    const Ptr<FloatTrack> track(new FloatTrack(with_keys<FloatTrack>({{3, 0}})));
    Ptr<Controller> controller(new AlphaController);
    static_cast<AlphaController&>(*controller).set_interpolator(track);
    lamp.add_controller(controller);
    lamp.add_controller(controller); // one controller twice: copied once

    // The cloning scope has to remember what it has already cloned, so that both list entries lead
    // to one new controller.
    std::unique_ptr<Lamp> copy(tavok::CloneRegistry::clone_scoped(lamp));
    ASSERT_EQ(copy->controllers().size(), 2u);
    const Ptr<Controller>& cloned = copy->controllers().front();
    EXPECT_NE(cloned.get(), controller.get());
    EXPECT_EQ(cloned.get(), copy->controllers().back().get());
    EXPECT_EQ(cloned->target(), copy.get());
    EXPECT_EQ(static_cast<const AlphaController&>(*cloned).interpolator().get(), track.get());
    copy->update(0);
    EXPECT_EQ(copy->alpha, 3);
    // The original is untouched, so the cloned controller no longer acts on the old lamp.
    EXPECT_EQ(lamp.alpha, -1);

    // Through a stream the second entry is a back reference to the first.
    Writer w;
    w.out.write_header();
    lamp.write(w.out);
    Reader r(w.bytes());
    Lamp read;
    read.read(r.in);
    ASSERT_EQ(read.controllers().size(), 2u);
    EXPECT_EQ(read.controllers().front().get(), read.controllers().back().get());
    // The two list entries are the sole owners; a higher count would mean that a reference was
    // left over from reading.
    EXPECT_EQ(read.controllers().front().use_count(), 2);
}

// The first list announces 0x7FFFFFFF entries but holds data for two null ones, so reading must
// fail instead of trusting the count. The second names a Lamp, which the factory can create but
// which is no controller.
TEST(ControlledObj, BrokenControllerListsFailTheStream)
{
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"count beyond the data", Bytes().header().u32(0x7FFFFFFF).u32(0).u32(0).str()},
        {"an object that is not a controller",
         Bytes().header().u32(1).u32(2).key("class controllertest::Lamp").u32(4).u32(0).str()},
    };
    for (const auto& c : cases)
    {
        Reader r(c.bytes);
        Lamp lamp;
        EXPECT_THROW(lamp.read(r.in), tavok::io::Failure) << c.what;
        // After the exception the list may keep what was read before the fault, but it must not
        // have grown to the announced count.
        EXPECT_LE(lamp.controllers().size(), 2u) << c.what;
    }
}

} // namespace
