/*
 * Places one animation by scale, mirroring, position and a parent's track, then checks where its
 * geometry lands, when its time runs out and which box and pixels it covers. The placement tests
 * go through DrawnAt, which draws into a recording image and reads back the first vertex of the
 * first draw. Scene y points up and screen y points down, so y changes sign on the way.
 */
#include "lumo/a3d/AnimationRender.h"

#include "A3dTestScenes.h"
#include "zest/graphics/Graphics.h"
#include "zest/raster/RasterDrawTable.h"

#include <gtest/gtest.h>

namespace tavok::lumo::a3d::test
{
namespace
{

// An animation whose only chunk vertex is (10, 20) on the screen.
std::shared_ptr<Animation> PointAnimation()
{
    auto animation = std::make_shared<Animation>();
    SceneObject& object = animation->objects.emplace_back();
    // The draw negates y and takes half a pixel off both axes, so 10.5 becomes 10 and -20.5
    // becomes 20.
    object.static_mesh.vertices = {MakeVertex(10.5f, -20.5f, 0)};
    object.static_mesh.indices = {0, 0, 0};
    object.material.image = SolidImage(0xFFFFFFFFu);
    return animation;
}

std::pair<float, float> DrawnAt(const AnimationRender& instance)
{
    RecordingImage screen;
    Zest::Graphics graphics(&screen);
    instance.draw(graphics);
    // An instance without an animation records no draw, so there is no first vertex to read; (-1,
    // -1) reports that.
    if (screen.draws.empty())
        return {-1, -1};
    return {screen.draws[0].first[0].x, screen.draws[0].first[0].y};
}

TEST(A3dInstance, ScaleMirrorAndPosition)
{
    AnimationRender instance;
    EXPECT_EQ(DrawnAt(instance), std::make_pair(-1.0f, -1.0f));
    instance.set_animation(PointAnimation());
    instance.set_scale(2);
    instance.set_position(100, 50);
    // The half pixel is gone before the scale applies: 100 + 2 * 10 and 50 + 2 * 20. Mirroring
    // then turns only x, to 100 - 20.
    EXPECT_EQ(DrawnAt(instance), std::make_pair(120.0f, 90.0f));
    instance.set_mirrored(true);
    EXPECT_EQ(DrawnAt(instance), std::make_pair(80.0f, 90.0f));
}

TEST(A3dInstance, HangsOnTheParentsNamedTrackWithYDown)
{
    AnimationRender parent;
    parent.set_animation(std::make_shared<Animation>());
    parent.animation()->named_transformations["hand"];
    parent.set_position(300, 200);
    AnimationRender child;
    child.set_animation(PointAnimation());
    child.attach(&parent, "hand");
    // Under a known track the child's y is turned over, 200 - 20; the unknown track below gives
    // 200 + 20.
    EXPECT_EQ(DrawnAt(child), std::make_pair(310.0f, 180.0f));
    // An unknown track: the parent's origin only.
    child.attach(&parent, "foot");
    EXPECT_EQ(DrawnAt(child), std::make_pair(310.0f, 220.0f));
    child.detach();
    EXPECT_EQ(DrawnAt(child), std::make_pair(10.0f, 20.0f));
}

TEST(A3dInstance, FinishedJustAfterTheDuration)
{
    AnimationRender instance;
    EXPECT_FALSE(instance.is_finished());
    instance.set_animation(PointAnimation());
    instance.animation()->objects[0].transformation.set_start(0);
    instance.animation()->objects[0].transformation.set_end(2);
    // A time equal to the end still counts as running.
    instance.set_time(2);
    EXPECT_FALSE(instance.is_finished());
    instance.advance_time(0.001f);
    EXPECT_TRUE(instance.is_finished());
}

TEST(A3dInstance, BoundsMirrorAboutThePosition)
{
    Zest::RasterInitDrawTable();
    AnimationRender instance;
    EXPECT_EQ(instance.bounds(), math::Rect<float>(0, 0, 0, 0));
    auto animation = std::make_shared<Animation>();
    AddQuad(*animation, 10, 20, 4, 2, 0, SolidImage(0xFFFFFFFFu));
    instance.set_animation(animation);
    instance.set_position(100, 0);
    // The quad's corner is (10, 20) and its size 4 x 2; less half a pixel, x runs from 109.5 to
    // 113.5. Mirrored about x = 100 that becomes 86.5 to 90.5.
    EXPECT_EQ(instance.bounds(), math::Rect<float>(109.5f, 19.5f, 113.5f, 21.5f));
    instance.set_mirrored(true);
    EXPECT_EQ(instance.bounds(), math::Rect<float>(86.5f, 19.5f, 90.5f, 21.5f));
    // Pixels are asked for relative to the position, so the mirrored quad is hit at -11.
    EXPECT_EQ(instance.get_pixel({-11, 20}), 0xFFFFFFFFu);
    EXPECT_EQ(instance.get_pixel({11, 20}), 0u);
}

} // namespace
} // namespace tavok::lumo::a3d::test
