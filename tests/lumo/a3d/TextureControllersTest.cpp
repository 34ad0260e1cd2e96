/*
 * Checks how a time becomes a texture frame or a texture matrix, and how a Material takes up the
 * result. Sequences and switchers turn a time into a frame index; controllers first fold the time
 * into their own range by loop mode, then set the material's image or matrix when the material
 * updates. The transformation tests apply the matrix to one (u, v) point and compare where it
 * lands.
 */
#include "lumo/a3d/Material.h"
#include "lumo/a3d/TextureAnimationController.h"
#include "lumo/a3d/TextureSequence.h"
#include "lumo/a3d/TextureSwitcher.h"
#include "lumo/a3d/TextureTransformationController.h"
#include "zest/graphics/MemoryImage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace tavok::lumo::a3d::test
{
namespace
{

// Eight frames of 0.125 s starting at 1.0, so the sequence ends at 1 + 8 * 0.125 = 2.
std::shared_ptr<TextureSequence> EightFrames()
{
    auto sequence = std::make_shared<TextureSequence>();
    sequence->count = 8;
    sequence->frame_duration = 0.125f;
    sequence->set_start_time(1.0f);
    return sequence;
}

TEST(A3dTextureSequence, FramesAtTheirTimesHeldAtBothEnds)
{
    const auto sequence = EightFrames();
    // At 1.3 the quotient is 0.3 / 0.125 = 2.4, which gives frame 2. At 2.0 it is 8, one past the
    // last frame, and is held at 7; times before the start are held at 0.
    const std::pair<float, int> cases[] = {{0.5f, 0},   {1.0625f, 0}, {1.3f, 2},
                                           {1.999f, 7}, {2.0f, 7},    {50.0f, 7}};
    for (const auto& [time, frame] : cases)
        EXPECT_EQ(sequence->frame_at(time), frame) << time;
    EXPECT_FLOAT_EQ(sequence->end_time(), 2.0f);
    // A zero frame duration gives no finite quotient: an end, never a wild index.
    sequence->frame_duration = 0;
    // 0.5 / 0 is infinite and gives the last frame, while 0 / 0 at the start time is not a number
    // and gives the first, as does a NaN duration.
    EXPECT_EQ(sequence->frame_at(1.5f), 7);
    EXPECT_EQ(sequence->frame_at(1.0f), 0);
    sequence->frame_duration = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(sequence->frame_at(1.5f), 0);
}

TEST(A3dTextureAnimationController, LoopModesOverTheSequenceSpan)
{
    // The update time 2.35 lies 0.35 past the end of the span 1 to 2. Repeating gives 1.35 and
    // frame 2 (0.35 / 0.125 = 2.8); ping-pong runs back to 1.65 and frame 5 (5.2); clamping stays
    // at 2.0 and frame 7.
    const std::pair<int, int> cases[] = {
        {g::Controller::loop_repeat, 2}, {g::Controller::loop_ping_pong, 5}, {g::Controller::loop_clamp, 7}};
    for (const auto& [loop, texture] : cases)
    {
        Material material;
        material.textures = {"a", "b", "c", "d", "e", "f", "g", "h"};
        // Each image is a separate object, so comparing pointers below tells which one was chosen.
        for (int i = 0; i < 8; ++i)
            material.images.push_back(std::make_shared<Zest::MemoryImage>());
        Ptr<TextureAnimationController> controller(new TextureAnimationController);
        controller->set_animation(EightFrames());
        controller->set_loop_mode(loop);
        EXPECT_EQ(controller->start(), 1.0f);
        EXPECT_EQ(controller->end(), 2.0f);
        material.add_controller(controller);
        material.update(2.35f);
        EXPECT_EQ(material.texture_index, texture) << loop;
        EXPECT_EQ(material.image, material.images[static_cast<size_t>(texture)]) << loop;
    }
}

TEST(A3dMaterial, TextureIndexOutsideTheImagesKeepsTheImage)
{
    Material material;
    material.images = {std::make_shared<Zest::MemoryImage>(), std::make_shared<Zest::MemoryImage>()};
    material.set_texture_index(1);
    EXPECT_EQ(material.image, material.images[1]);
    // One past the last image, a negative index and a far one: in each case the image chosen
    // before must stay.
    for (const int index : {2, -1, 1000})
    {
        material.set_texture_index(index);
        EXPECT_EQ(material.image, material.images[1]);
    }
    // Without a texture list only the index changes.
    Material single;
    single.set_texture_index(3);
    EXPECT_EQ(single.texture_index, 3);
    EXPECT_EQ(single.image, nullptr);
}

TEST(A3dTextureSwitcher, LastKeyReachedClampedToTheCount)
{
    TextureSwitcher switcher;
    // With no keys and a count of 0 the answer is frame 0.
    EXPECT_EQ(switcher.frame_at(3), 0);
    switcher.count = 4;
    switcher.add_key(0, 2);
    switcher.add_key(1.0f, 0);
    switcher.add_key(2.5f, 5);
    switcher.add_key(1.0f, 3); // a key at a time already keyed is dropped
    // Before the first key that key's frame holds, and a key's frame lasts until the next key
    // without blending. At 3 the key asks for frame 5, which the count of 4 limits to 3.
    const std::pair<float, int> cases[] = {{-1, 2}, {1.0f, 0}, {2.49f, 0}, {3, 3}};
    for (const auto& [time, frame] : cases)
        EXPECT_EQ(switcher.frame_at(time), frame) << time;
    EXPECT_EQ(switcher.keys().first_time(), 0.0f);
    switcher.clear();
    // Clearing drops the count together with the keys.
    EXPECT_EQ(switcher.count, 0);
    EXPECT_TRUE(switcher.keys().keys().empty());
}

// (u, v, 1, 1) x m.
std::pair<float, float> Map(const math::Matrix4<float>& m, float u, float v)
{
    // The two constant ones add rows 2 and 3, so a translation kept in either row is counted.
    return {u * m.m00() + v * m.m10() + m.m20() + m.m30(), u * m.m01() + v * m.m11() + m.m21() + m.m31()};
}

TEST(A3dTextureTransformation, MatrixExamples)
{
    TextureTransformationController plain;
    EXPECT_TRUE(plain.is_identity());
    EXPECT_EQ(plain.compute_matrix(0), math::Matrix4<float>(math::identity));

    struct Case
    {
        float offset_u, scale, rotation;
        // A positive offset is subtracted: 0.5 - 0.25 = 0.25. Scale and rotation turn about the
        // centre (0.5, 0.5), so the centre stays put and 0.75 scaled by 2 goes to 0.5 + 0.25 * 2 =
        // 1.0.
        std::pair<float, float> from, to;
    } cases[] = {{0.25f, 1, 0, {0.5f, 0.5f}, {0.25f, 0.5f}},
                 {0, 2, 0, {0.5f, 0.5f}, {0.5f, 0.5f}},
                 {0, 2, 0, {0.75f, 0.5f}, {1.0f, 0.5f}},
                 {0, 1, static_cast<float>(M_PI / 2), {1.0f, 0.5f}, {0.5f, 0.0f}}};
    for (const Case& c : cases)
    {
        TextureTransformationController controller;
        controller.set_default_value(TextureTransformationController::offset_u, c.offset_u);
        controller.set_default_value(TextureTransformationController::scale_u, c.scale);
        controller.set_default_value(TextureTransformationController::scale_v, c.scale);
        controller.set_default_value(TextureTransformationController::rotation, c.rotation);
        EXPECT_FALSE(controller.is_identity());
        const auto [u, v] = Map(controller.compute_matrix(0), c.from.first, c.from.second);
        EXPECT_NEAR(u, c.to.first, 1e-6) << c.offset_u << " " << c.scale << " " << c.rotation;
        EXPECT_NEAR(v, c.to.second, 1e-6) << c.offset_u << " " << c.scale << " " << c.rotation;
    }
}

TEST(A3dTextureTransformation, TracksBlendOrStepAndSpanTheRange)
{
    TextureTransformationController linear;
    DiscreteTextureTransformationController discrete;
    // A key is the value first, then its time: offset 0 at time 1 and 0.5 at time 3.
    linear.track(TextureTransformationController::offset_u).insert({0.0f, 1.0f});
    linear.track(TextureTransformationController::offset_u).insert({0.5f, 3.0f});
    linear.track(TextureTransformationController::offset_u).set_time_range(1, 3);
    discrete.track(DiscreteTextureTransformationController::offset_u).insert({0.0f, 1.0f});
    discrete.track(DiscreteTextureTransformationController::offset_u).insert({0.5f, 3.0f});
    discrete.track(DiscreteTextureTransformationController::offset_u).set_time_range(1, 3);
    // The controller's start and end are taken from its tracks here, so this follows the inserting
    // of keys and setting of time ranges.
    linear.update_range();
    discrete.update_range();
    EXPECT_EQ(linear.start(), 1.0f);
    EXPECT_EQ(linear.end(), 3.0f);
    // Halfway through, the blended offset is 0.25 and u is 0.5 - 0.25. The discrete track still
    // holds its first value 0, leaving u at 0.5.
    EXPECT_NEAR(Map(linear.compute_matrix(2), 0.5f, 0.5f).first, 0.25f, 1e-6);
    EXPECT_NEAR(Map(discrete.compute_matrix(2), 0.5f, 0.5f).first, 0.5f, 1e-6);
    Material material;
    Ptr<TextureTransformationController> controller(new TextureTransformationController(linear));
    controller->set_loop_mode(g::Controller::loop_clamp);
    material.add_controller(controller);
    material.update(9);
    // Time 9 is clamped to 3, where the offset is 0.5, so u becomes 0.
    EXPECT_NEAR(Map(material.texture_matrix, 0.5f, 0.5f).first, 0.0f, 1e-6);
}

} // namespace
} // namespace tavok::lumo::a3d::test
