/*
 * Checks how an animation turns into render chunks at a given time and how those chunks are drawn.
 * The evaluation tests build quads or a one-vertex morph, call get_render_chunks and compare
 * positions, colours and order; the render tests draw into a recording image, or into a memory
 * image when pixels matter. Expected positions carry a shift of half a pixel: x becomes x - 0.5
 * and y becomes -y - 0.5.
 */
#include "A3dTestScenes.h"
#include "lumo/a3d/Animation.h"
#include "tavok/interpolation/MethodLinearController.h"
#include "zest/graphics/Graphics.h"
#include "zest/raster/RasterDrawTable.h"

#include <cfloat>
#include <gtest/gtest.h>

namespace tavok::lumo::a3d::test
{
namespace
{

using MorphTimeController = g::MethodLinearController<MeshMorph, float, &MeshMorph::set_morph_time>;

const Zest::Color kWhite(255, 255, 255, 255);

// With the vertex at (1, 2, 3) the expected x is 1 - 0.5 = 0.5, y is -2 - 0.5 = -2.5 and the depth
// is the negated z, -3. All three indices name the same vertex, which still makes a chunk.
TEST(A3dEvaluation, ProjectsWithYFlippedOntoPixelCentres)
{
    Animation animation;
    SceneObject& object = animation.objects.emplace_back();
    object.static_mesh.vertices = {MakeVertex(1, 2, 3, 0.25f, 0.75f, 0x80FF0000u)};
    object.static_mesh.indices = {0, 0, 0};
    animation.get_render_chunks(0);
    ASSERT_EQ(animation.chunks().size(), 1u);
    const RenderChunk& chunk = *animation.chunks().front();
    EXPECT_FLOAT_EQ(chunk.vertices[0].x, 0.5f);
    EXPECT_FLOAT_EQ(chunk.vertices[0].y, -2.5f);
    EXPECT_FLOAT_EQ(chunk.vertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(chunk.vertices[0].v, 0.75f);
    EXPECT_EQ(chunk.vertices[0].color, 0x80FF0000u);
    EXPECT_FLOAT_EQ(chunk.depth, -3);
    EXPECT_EQ(chunk.material, &animation.objects[0].material);
}

TEST(A3dEvaluation, FartherObjectsFirstAndEqualDepthsInObjectOrder)
{
    Animation animation;
    for (const float z : {1.0f, 2.0f, 1.0f, 2.0f})
        AddQuad(animation, 0, 0, 1, 1, z);
    animation.get_render_chunks(0);
    std::vector<const Material*> order;
    for (const RenderChunk* chunk : animation.chunks())
        order.push_back(chunk->material);
    // Larger z is farther: the two quads at 2 come first, then the two at 1, and within each pair
    // the lower object index leads.
    const std::vector<const Material*> expected = {
        &animation.objects[1].material, &animation.objects[3].material, &animation.objects[0].material,
        &animation.objects[2].material};
    EXPECT_EQ(order, expected);
}

TEST(A3dEvaluation, ObjectsWithIndicesOutsideTheirVerticesAreSkipped)
{
    Animation animation;
    AddQuad(animation, 0, 0, 1, 1, 0);
    AddQuad(animation, 0, 0, 1, 1, 0);
    // A quad's valid indices are 0 to 3, so 4 is the first one outside; one bad index drops the
    // whole object.
    animation.objects[1].static_mesh.indices.back() = 4;
    SceneObject& morph = animation.objects.emplace_back();
    morph.morph.frames = {{MakeVertex(0, 0, 0)}};
    morph.morph.indices = {0, 0, 0}; // no frame keys
    animation.get_render_chunks(0);
    ASSERT_EQ(animation.chunks().size(), 1u);
    EXPECT_EQ(animation.chunks()[0]->material, &animation.objects[0].material);
}

// vertices is the length of the index list, three per triangle, and drawn is the triangle count
// expected, with 0 for no draw at all.
struct ChunkLimitCase
{
    size_t vertices;
    int drawn;
};

class A3dChunkLimit : public testing::TestWithParam<ChunkLimitCase>
{
};

TEST_P(A3dChunkLimit, DrawsUpToFiveThousandTriangles)
{
    Animation animation;
    SceneObject& object = animation.objects.emplace_back();
    object.static_mesh.vertices = {MakeVertex(0, 0, 0), MakeVertex(1, 0, 0), MakeVertex(0, -1, 0)};
    object.static_mesh.indices.resize(GetParam().vertices);
    // Cycling through 0, 1, 2 keeps each index inside the three vertices, so the count alone
    // decides what is drawn.
    for (size_t i = 0; i < GetParam().vertices; ++i)
        object.static_mesh.indices[i] = static_cast<int32_t>(i % 3);
    object.material.image = SolidImage(0xFFFFFFFFu);
    RecordingImage screen;
    Zest::Graphics graphics(&screen);
    animation.render_at(graphics, 0, 0, 0, 1, kWhite, -1);
    if (GetParam().drawn == 0)
        EXPECT_TRUE(screen.draws.empty());
    else
    {
        ASSERT_EQ(screen.draws.size(), 1u);
        EXPECT_EQ(screen.draws[0].triangles, GetParam().drawn);
    }
}

// 15003 indices are 5001 triangles and nothing is drawn, not a shortened list; 15000 are just
// 5000; 15002 leave two spare indices, which are ignored.
INSTANTIATE_TEST_SUITE_P(Sizes, A3dChunkLimit,
                         testing::Values(ChunkLimitCase{15003, 0}, ChunkLimitCase{15000, 5000},
                                         ChunkLimitCase{15002, 5000}));

TEST(A3dRender, FilterDrawsOnlyMaterialsOfThatMode)
{
    Animation animation;
    AddQuad(animation, 0, 0, 2, 2, 0, SolidImage(0xFFFFFFFFu));
    AddQuad(animation, 0, 0, 2, 2, 0, SolidImage(0xFFFFFFFFu));
    animation.objects[1].material.blend_mode = 1;
    RecordingImage screen;
    screen.mIs3DDestination = true; // the 3D road takes every mode itself
    Zest::Graphics graphics(&screen);
    // The last two arguments are the mode override and the mode filter, -1 switching either off:
    // here only materials of mode 1 pass.
    animation.render(graphics, math::Matrix4<float>(math::identity), 0, kWhite, -1, 1);
    ASSERT_EQ(screen.draws.size(), 1u);
    EXPECT_EQ(screen.draws[0].source, animation.objects[1].material.image.get());
    EXPECT_EQ(screen.draws[0].mode, 1);
    // The override replaces every material's mode; the graphics' own mode and flag come back.
    graphics.SetDrawMode(2);
    animation.render(graphics, math::Matrix4<float>(math::identity), 0, kWhite, 0, -1);
    // One draw from the first call plus both quads from the second, which has no filter.
    ASSERT_EQ(screen.draws.size(), 3u);
    EXPECT_EQ(screen.draws[1].mode, 0);
    EXPECT_EQ(screen.draws[2].mode, 0);
    EXPECT_EQ(graphics.GetDrawMode(), 2);
    EXPECT_FALSE(graphics.GetColorizeImages());
}

struct OpacityCase
{
    int colour_alpha;
    float material_alpha;
    int expected; // -1: nothing drawn
};

class A3dOpacity : public testing::TestWithParam<OpacityCase>
{
};

TEST_P(A3dOpacity, MaterialAlphaScalesTheColourAlphaWithinItsRange)
{
    Animation animation;
    AddQuad(animation, 0, 0, 2, 2, 0, SolidImage(0xFFFFFFFFu));
    animation.objects[0].material.alpha = GetParam().material_alpha;
    RecordingImage screen;
    Zest::Graphics graphics(&screen);
    animation.render_at(graphics, 0, 0, 0, 1, Zest::Color(10, 20, 30, GetParam().colour_alpha), -1);
    if (GetParam().expected < 0)
    {
        EXPECT_TRUE(screen.draws.empty());
        return;
    }
    ASSERT_EQ(screen.draws.size(), 1u);
    // Only the alpha is scaled; red, green and blue pass through unchanged.
    EXPECT_EQ(screen.draws[0].color, Zest::Color(10, 20, 30, GetParam().expected));
}

// 255 x 0.5 is 127.5 and is cut to 127; 255 x 3 stops at 255; a material alpha of -1 or 0 leaves
// nothing to draw.
INSTANTIATE_TEST_SUITE_P(Values, A3dOpacity,
                         testing::Values(OpacityCase{255, 0.5f, 127}, OpacityCase{128, 1.0f, 128},
                                         OpacityCase{255, 3.0f, 255}, OpacityCase{200, -1.0f, -1},
                                         OpacityCase{255, 0.0f, -1}));

// Keys (frame 0 at 0) and (frame 1 at 1) over frames whose only vertex moves from x 0 to x 8.
Animation& MorphScene(Animation& animation, uint32_t from, uint32_t to)
{
    SceneObject& object = animation.objects.emplace_back();
    object.morph.frames = {{MakeVertex(0, 0, 0, 0, 0, from)}, {MakeVertex(8, 0, 0, 1, 0, to)}};
    object.morph.indices = {0, 0, 0};
    object.morph.frame_interpolator.insert({0, 0.0f});
    object.morph.frame_interpolator.insert({1, 1.0f});
    return animation;
}

TEST(A3dEvaluation, MorphBlendsTheFramesAroundItsTime)
{
    // Pairs of time and blended x. A quarter of the way from 0 to 8 is 2; times before the first
    // key or after the last hold that key's frame.
    const std::pair<float, float> cases[] = {{-1.0f, 0}, {0.25f, 2}, {1.0f, 8}, {5.0f, 8}};
    for (const auto& [time, x] : cases)
    {
        Animation animation;
        MorphScene(animation, 0, 0).objects[0].morph.set_morph_time(time);
        animation.get_render_chunks(0);
        ASSERT_EQ(animation.chunks().size(), 1u);
        EXPECT_FLOAT_EQ(animation.chunks()[0]->vertices[0].x, x - 0.5f) << time;
        // u runs from 0 to 1 while x runs from 0 to 8, so x / 8 is the expected value.
        EXPECT_FLOAT_EQ(animation.chunks()[0]->vertices[0].u, x / 8) << time;
    }
}

TEST(A3dEvaluation, MorphColoursBlendChannelByChannel)
{
    // Half of 0xFF is 127.5 and comes out as 0x80, and channels at 0 stay 0, so nothing spills
    // into a neighbour. In the last row 0x10 and 0x30 meet at 0x20.
    const struct
    {
        uint32_t from, to, expected;
    } cases[] = {{0xFF000000u, 0x00000000u, 0x80000000u},
                 {0x00FF00FFu, 0x00000000u, 0x00800080u},
                 {0x10204080u, 0x30406080u, 0x20305080u}};
    for (const auto& c : cases)
    {
        Animation animation;
        MorphScene(animation, c.from, c.to).objects[0].morph.set_morph_time(0.5f);
        animation.get_render_chunks(0);
        EXPECT_EQ(animation.chunks()[0]->vertices[0].color, c.expected) << std::hex << c.from;
    }
}

TEST(A3dEvaluation, MorphTimeFollowsItsController)
{
    Animation animation;
    MeshMorph& morph = MorphScene(animation, 0, 0).objects[0].morph;
    Ptr<MorphTimeController::Interpolator> keys(new MorphTimeController::Interpolator);
    keys->insert({0.0f, 0.0f});
    // Keys are value first, then time: morph time 1 is reached at 2. At time 1 the morph time is
    // therefore 0.5, the vertex is at 4 and the chunk holds 3.5.
    keys->insert({1.0f, 2.0f});
    keys->set_time_range(0, 2);
    Ptr<MorphTimeController> controller(new MorphTimeController);
    controller->set_interpolator(keys);
    controller->update_key_range();
    controller->set_loop_mode(g::Controller::loop_clamp);
    morph.add_controller(controller);
    animation.get_render_chunks(1.0f);
    EXPECT_FLOAT_EQ(animation.objects[0].morph.morph_time, 0.5f);
    EXPECT_FLOAT_EQ(animation.chunks()[0]->vertices[0].x, 3.5f);
}

TEST(A3dEvaluation, ChunksAreBuiltOncePerTime)
{
    Animation animation;
    AddQuad(animation, 0, 0, 1, 1, 0);
    // Straight after reading both times are -1: a first call with -1 counts as current.
    animation.get_render_chunks(-1);
    EXPECT_TRUE(animation.chunks().empty());
    animation.get_render_chunks(0);
    const RenderChunk* built = animation.chunks().at(0);
    // The edit is invisible until the time changes: a second call with 0 keeps the chunk with x at
    // 0 - 0.5, and only the call with 1 picks up 100 - 0.5.
    animation.objects[0].static_mesh.vertices[0].position = math::Vector3<float>(100, 0, 0);
    animation.get_render_chunks(0);
    EXPECT_FLOAT_EQ(animation.chunks().at(0)->vertices[0].x, -0.5f);
    EXPECT_EQ(animation.chunks().at(0), built);
    animation.get_render_chunks(1);
    EXPECT_FLOAT_EQ(animation.chunks().at(0)->vertices[0].x, 99.5f);
}

TEST(A3dEvaluation, EmptyAnimationHasTheStartBoxNoPixelsAndNoDuration)
{
    Animation animation;
    // The box starts inside out, left and top far beyond right and bottom, so it contains no
    // point, and the pixels queried below read as 0.
    EXPECT_EQ(animation.dimensions(0), math::Rect<float>(1.0e7f, 1.0e7f, -999999.0f, -999999.0f));
    for (const float x : {-5.0f, 0.0f, 3.0f})
        EXPECT_EQ(animation.get_pixel({x, x}, 0), 0u);
    EXPECT_EQ(animation.duration(), 0.0f);
    EXPECT_FALSE(animation.has_looping_controller());
    AddQuad(animation, 0, 0, 1, 1, 0);
    // The transformation's range is empty (start = end): still no duration.
    animation.objects[0].transformation.set_start(2);
    animation.objects[0].transformation.set_end(2);
    EXPECT_EQ(animation.duration(), 0.0f);
    animation.objects[0].transformation.set_end(4);
    // The duration is the end of the range, 4, not its length of 2.
    EXPECT_EQ(animation.duration(), 4.0f);
}

TEST(A3dEvaluation, BoundsAndPixelsOfAQuad)
{
    Zest::RasterInitDrawTable();
    Animation animation;
    // A 4 x 2 quad at (10, 20): red on its left half, blue on its right.
    auto image = std::make_shared<Zest::MemoryImage>();
    const uint32_t bits[] = {0xFFFF0000u, 0xFF0000FFu};
    image->SetBits(bits, 2, 1);
    AddQuad(animation, 10, 20, 4, 2, 0, image);
    EXPECT_EQ(animation.dimensions(0), math::Rect<float>(9.5f, 19.5f, 13.5f, 21.5f));
    // Pixel (10, 20) lies 0.5 into a width of 4, on the red texel; (13, 21) lies 3.5 in, on the
    // blue one.
    EXPECT_EQ(animation.get_pixel({10, 20}, 0), 0xFFFF0000u);
    EXPECT_EQ(animation.get_pixel({13, 21}, 0), 0xFF0000FFu);
    // The box excludes its right and bottom edges, and everything beyond.
    EXPECT_EQ(animation.get_pixel({13.5f, 20}, 0), 0u);
    EXPECT_EQ(animation.get_pixel({9, 20}, 0), 0u);
}

TEST(A3dRender, AdditiveMaterialsAddUpInSoftware)
{
    Zest::RasterInitDrawTable();
    Animation animation;
    AddQuad(animation, 0, 0, 4, 4, 1, SolidImage(0xFF404040u));
    // z 0 is nearer than z 1, so this quad is drawn second, on top of the base it adds to.
    AddQuad(animation, 1, 1, 2, 2, 0, SolidImage(0xFF203040u));
    animation.objects[1].material.blend_mode = 1;
    animation.objects[1].material.alpha = 0.5f;
    Zest::MemoryImage screen;
    screen.Create(6, 6);
    screen.ClearBits();
    Zest::Graphics graphics(&screen);
    animation.render_at(graphics, 0, 0, 0, 1, kWhite, -1);
    const uint32_t* pixels = screen.GetBits();
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0x404040u);
    // 0x40 + half of 0x20, 0x30 and 0x40, give or take the blending's rounding.
    const uint32_t lit = pixels[1 * 6 + 1];
    EXPECT_NEAR(static_cast<int>((lit >> 16) & 0xFF), 0x50, 3);
    EXPECT_NEAR(static_cast<int>((lit >> 8) & 0xFF), 0x58, 3);
    EXPECT_NEAR(static_cast<int>(lit & 0xFF), 0x60, 3);
    // (3, 3) belongs to the large quad only; the small one covers pixels 1 and 2 each way.
    EXPECT_EQ(pixels[3 * 6 + 3] & 0xFFFFFFu, 0x404040u);
}

} // namespace
} // namespace tavok::lumo::a3d::test
