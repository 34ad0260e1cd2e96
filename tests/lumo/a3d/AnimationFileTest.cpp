/*
 * Writes animations to memory and reads them back to pin down the a3d file format. One full scene
 * serves the round trip, the broken tables and the truncated data, while records of older versions
 * are put together field by field. Bad input has to end in io::Failure; for broken tables its text
 * must also name the fault. The type names that factories are found by are fixed here as well.
 */
#include "A3dTestScenes.h"
#include "lumo/a3d/TextureAnimationController.h"
#include "lumo/a3d/TextureSequence.h"
#include "lumo/a3d/TextureSwitcher.h"
#include "lumo/a3d/TextureTransformationController.h"
#include "tavok/interpolation/MethodLinearController.h"
#include "tavok/io/Failure.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/object/AbstractFactory.h"
#include "tavok/object/TypeNames.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace tavok::lumo::a3d::test
{
namespace
{

using AlphaController = g::MethodLinearController<Material, float, &Material::set_alpha>;
using MorphTimeController = g::MethodLinearController<MeshMorph, float, &MeshMorph::set_morph_time>;

// A scene with every kind of record: a static and a morphing object, a material of animated
// textures whose texture animation two controllers share, alpha and texture transformations,
// a discrete transformation and a named track.
void BuildFullScene(Animation& animation)
{
    animation.objects.reserve(2);
    AddQuad(animation, 1, 2, 3, 4, 5);
    SceneObject& first = animation.objects[0];
    first.use_discrete = true;
    first.material.alpha = 0.75f;
    first.material.blend_mode = 2;
    first.material.textures = {"a.png", "b.png", "c.png"};
    // Three pictures at 12 a second last 0.25 seconds, the controller end that the round trip
    // expects; the count also has to match the three textures named above, or reading refuses the
    // file.
    auto sequence = std::make_shared<TextureSequence>();
    sequence->count = 3;
    sequence->set_fps(12);
    for (int i = 0; i < 2; ++i)
    {
        Ptr<TextureAnimationController> animated(new TextureAnimationController);
        // Both controllers get the same shared pointer; the file must bring back one animation,
        // not two equal copies.
        animated->set_animation(sequence);
        first.material.add_controller(animated);
    }
    Ptr<AlphaController> alpha(new AlphaController);
    Ptr<AlphaController::Interpolator> keys(new AlphaController::Interpolator);
    keys->insert({0.25f, 0.0f});
    keys->insert({1.0f, 2.0f});
    keys->set_time_range(0, 2);
    alpha->set_interpolator(keys);
    alpha->update_key_range();
    first.material.add_controller(alpha);
    Ptr<TextureTransformationController> spin(new TextureTransformationController);
    // A single key, rotation 3 at time 4, so the track's range starts and ends at 4, and the test
    // looks for that end after reading.
    spin->track(TextureTransformationController::rotation).insert({3.0f, 4.0f});
    spin->track(TextureTransformationController::rotation).set_time_range(4, 4);
    spin->update_range();
    first.material.add_controller(spin);
    first.material.add_controller(
        Ptr<DiscreteTextureTransformationController>(new DiscreteTextureTransformationController));

    SceneObject& second = animation.objects.emplace_back();
    // Both frames have two vertices, as the shared index list must fit each frame.
    second.morph.frames = {{MakeVertex(0, 0, 0, 0, 0, 0xFF112233u), MakeVertex(1, 0, 0)},
                           {MakeVertex(0, 1, 0), MakeVertex(1, 1, 0, 1, 1, 7)}};
    second.morph.indices = {0, 1, 1};
    second.morph.frame_interpolator.insert({0, 0.0f});
    second.morph.frame_interpolator.insert({1, 1.0f});
    second.morph.frame_interpolator.set_time_range(0, 1);
    second.morph.add_controller(Ptr<MorphTimeController>(new MorphTimeController));
    second.material.texture = "single.png";
    auto switcher = std::make_shared<TextureSwitcher>();
    switcher->add_key(0.5f, 1);
    switcher->textures = {"x"};
    Ptr<TextureAnimationController> switched(new TextureAnimationController);
    switched->set_animation(switcher);
    second.material.add_controller(switched);

    animation.named_transformations["b_track"].set_offset(2);
    animation.named_transformations["a_track"].set_speed(3);
}

// Lists the controllers' type names in order, so that two objects can be compared although their
// controllers are distinct instances.
std::vector<std::string> ControllerTypes(const g::ControlledObj& object)
{
    std::vector<std::string> names;
    for (const auto& controller : object.controllers())
        names.push_back(type_name_of(controller.get()));
    return names;
}

TEST(A3dFile, WrittenSceneReadsBackWhole)
{
    Animation written;
    BuildFullScene(written);
    const std::string bytes = StreamBytes([&](io::OStream& out) { write_animation(out, written); });
    Animation read;
    // A stale time set beforehand shows that reading resets it to -1, after which the next call
    // for any other time builds the chunks anew.
    read.chunks_time = 5;
    ReadBytes(bytes, read);
    EXPECT_EQ(read.chunks_time, -1);
    ASSERT_EQ(read.objects.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const SceneObject& a = written.objects[i];
        const SceneObject& b = read.objects[i];
        EXPECT_EQ(b.static_mesh, a.static_mesh);
        EXPECT_EQ(b.morph.frames, a.morph.frames);
        EXPECT_EQ(b.morph.indices, a.morph.indices);
        EXPECT_EQ(b.morph.frame_interpolator.keys().size(), a.morph.frame_interpolator.keys().size());
        EXPECT_EQ(b.use_discrete, a.use_discrete);
        EXPECT_EQ(b.material.alpha, a.material.alpha);
        EXPECT_EQ(b.material.blend_mode, a.material.blend_mode);
        EXPECT_EQ(b.material.texture, a.material.texture);
        EXPECT_EQ(b.material.textures, a.material.textures);
        EXPECT_EQ(ControllerTypes(b.material), ControllerTypes(a.material));
        EXPECT_EQ(ControllerTypes(b.morph), ControllerTypes(a.morph));
    }
    // The texture animation stays shared by its two controllers, and spans the controllers.
    const auto& controllers = read.objects[0].material.controllers();
    // The order is the one they were added in: two texture animations, then alpha at 2 and the
    // texture transformation at 3.
    const auto* one = dynamic_cast<const TextureAnimationController*>(controllers.front().get());
    const auto* two = dynamic_cast<const TextureAnimationController*>(std::next(controllers.begin())->get());
    ASSERT_TRUE(one && two && one->animation());
    EXPECT_EQ(one->animation(), two->animation());
    EXPECT_FLOAT_EQ(one->end(), 0.25f);
    const auto* alpha = dynamic_cast<const AlphaController*>(std::next(controllers.begin(), 2)->get());
    ASSERT_TRUE(alpha && alpha->interpolator());
    EXPECT_EQ(alpha->interpolator()->keys().size(), 2u);
    const auto* spin =
        dynamic_cast<const TextureTransformationController*>(std::next(controllers.begin(), 3)->get());
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->end(), 4.0f);
    EXPECT_EQ(read.named_transformations.size(), 2u);
    EXPECT_EQ(read.named_transformations.at("a_track").speed(), 3.0f);
    EXPECT_EQ(read.named_transformations.at("b_track").offset(), 2.0f);
    // Read and written again, the same bytes (reading sets the controllers' ranges from their keys).
    const std::string again = StreamBytes([&](io::OStream& out) { write_animation(out, read); });
    // The comparison is between the second and third writing, not with the first bytes. Wrapped in
    // EXPECT_TRUE, a mismatch does not print the binary data.
    Animation reread;
    ReadBytes(again, reread);
    EXPECT_TRUE(StreamBytes([&](io::OStream& out) { write_animation(out, reread); }) == again);
}

// Hand-made records of the older versions.
struct OldFile
{
    // The versions decide which fields OldFileBytes writes; blend_mode, for one, is written from
    // material version 1 on.
    int32_t animation_version = 0;
    int32_t object_version = 0;
    int32_t material_version = 0;
    int32_t blend_mode = 7;
    // Puts -2 in front of the object count, a form the reader has to accept too.
    bool marker_count = false;
};

// Writes one object field by field in file order, leaving out what the chosen versions do not
// have: the blend mode below material version 1, the texture list below 2, the discrete
// transformation and its flag at object version 0, the named tracks at animation version 0. Order
// and widths are the format itself, so a changed line moves everything after it.
std::string OldFileBytes(const OldFile& file)
{
    return StreamBytes(
        [&](io::OStream& out)
        {
            out << file.animation_version;
            if (file.marker_count)
                out << int32_t{-2};
            out << int32_t{1};
            out << file.object_version;
            // Ends with three indices, all 0, and a count of one vertex, so the mesh is valid with
            // the single vertex below.
            out << int32_t{0} << int32_t{3} << int32_t{0} << int32_t{0} << int32_t{0} << int32_t{1};
            out << MakeVertex(1, 2, 3);
            out << int32_t{0}; // morph absent
            out << file.material_version << std::string("old.png") << 0.5f;
            if (file.material_version >= 1)
                out << file.blend_mode;
            if (file.material_version >= 2)
                out << std::vector<std::string>{"t1", "t2"};
            out << int32_t{0}; // no controllers
            g::TransformationController().write(out);
            if (file.object_version > 0)
            {
                g::DiscreteTransformationController().write(out);
                out << true;
            }
            if (file.animation_version > 0)
            {
                out << int32_t{1} << std::string("anchor");
                g::TransformationController().write(out);
            }
        });
}

TEST(A3dFile, EveryOlderVersionReads)
{
    // Blend mode 7 comes back as 0 when the material version is 1 or 2, but as 7 at version 3;
    // mode 2 survives at version 1. Version 0 has no such field and gives 0. The last row is read
    // with the marker before the count.
    const struct
    {
        OldFile file;
        int blend_mode;
        size_t textures;
        bool use_discrete;
        size_t named;
    } cases[] = {
        {{0, 0, 0, 7, false}, 0, 0, false, 0}, {{0, 0, 1, 7, false}, 0, 0, false, 0},
        {{0, 0, 1, 2, false}, 2, 0, false, 0}, {{0, 1, 2, 7, false}, 0, 2, true, 0},
        {{1, 1, 3, 7, false}, 7, 2, true, 1},  {{1, 1, 3, 1, true}, 1, 2, true, 1},
    };
    for (const auto& c : cases)
    {
        Animation animation;
        ReadBytes(OldFileBytes(c.file), animation);
        ASSERT_EQ(animation.objects.size(), 1u);
        const SceneObject& object = animation.objects[0];
        EXPECT_EQ(object.material.texture, "old.png");
        EXPECT_EQ(object.material.alpha, 0.5f);
        EXPECT_EQ(object.material.blend_mode, c.blend_mode) << c.file.material_version;
        EXPECT_EQ(object.material.textures.size(), c.textures);
        EXPECT_EQ(object.use_discrete, c.use_discrete);
        EXPECT_EQ(object.static_mesh.vertices.at(0), MakeVertex(1, 2, 3));
        EXPECT_TRUE(object.morph.frames.empty());
        EXPECT_EQ(animation.named_transformations.size(), c.named);
    }
}

// The 99 behind the absent morph is a probe: reading it back whole shows that the morph took just
// its one int32.
TEST(A3dFile, AbsentMorphIsFourBytes)
{
    const std::string bytes = StreamBytes([](io::OStream& out) { out << int32_t{0} << int32_t{99}; });
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    io::IStream in(&buffer);
    in.read_header();
    MeshMorph morph;
    in >> morph;
    int32_t next = 0;
    in >> next;
    EXPECT_EQ(next, 99);
}

// name becomes the test's suffix, spoil damages the full scene before it is written, and fault is
// text the failure has to contain.
struct BadFileCase
{
    const char* name;
    void (*spoil)(Animation&);
    const char* fault;
};

class A3dBadIndices : public testing::TestWithParam<BadFileCase>
{
};

TEST_P(A3dBadIndices, AreRefusedNamingTheFault)
{
    Animation written;
    BuildFullScene(written);
    GetParam().spoil(written);
    const std::string bytes = StreamBytes([&](io::OStream& out) { write_animation(out, written); });
    Animation read;
    try
    {
        ReadBytes(bytes, read);
        FAIL() << "read";
    }
    catch (const io::Failure& failure)
    {
        EXPECT_NE(std::string(failure.what()).find(GetParam().fault), std::string::npos) << failure.what();
    }
}

// The index entries go just past an edge: index 4 of 4 vertices, index 2 where the morph has 0 and
// 1, a second frame cut to one vertex so that index 1 no longer fits, frame 2 where frames 0 and 1
// exist. The lambdas capture nothing, which lets them convert to the plain function pointer. Names
// must be unique and fit for test names, as the last argument uses them directly.
INSTANTIATE_TEST_SUITE_P(
    Tables, A3dBadIndices,
    testing::Values(
        BadFileCase{"StaticIndex", [](Animation& a) { a.objects[0].static_mesh.indices[2] = 4; },
                    "Static mesh index 4 outside its 4 vertices"},
        BadFileCase{"NegativeIndex", [](Animation& a) { a.objects[0].static_mesh.indices[0] = -1; },
                    "Static mesh index -1"},
        BadFileCase{"MorphIndex", [](Animation& a) { a.objects[1].morph.indices[1] = 2; }, "Morph index 2"},
        BadFileCase{"ShortFrame", [](Animation& a) { a.objects[1].morph.frames[1].pop_back(); },
                    "Morph index 1 outside its 1 vertices"},
        BadFileCase{"FrameNumber",
                    [](Animation& a) {
                        a.objects[1].morph.frame_interpolator.insert({2, 3.0f});
                    },
                    "Morph key names frame 2 of 2"},
        BadFileCase{"NoKeys", [](Animation& a) { a.objects[1].morph.frame_interpolator.clear(); },
                    "Morph without frame keys"},
        BadFileCase{"TextureCount", [](Animation& a) { a.objects[0].material.textures.pop_back(); },
                    "Texture animation of 3 textures on a material of 2"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST(A3dFile, TruncatedFilesFailAtEveryLength)
{
    Animation written;
    BuildFullScene(written);
    const std::string bytes = StreamBytes([&](io::OStream& out) { write_animation(out, written); });
    // Cuts at 0, 7, 14 and so on, each short of the whole file. Since 7 is no multiple of 4, the
    // cuts fall inside four-byte fields as well as between them.
    for (size_t length = 0; length < bytes.size(); length += 7)
    {
        Animation read;
        EXPECT_THROW(ReadBytes(bytes.substr(0, length), read), io::Failure) << length;
    }
}

// The expected names are written out, as typeid's own text differs between compilers. Each one
// must be the registered name of its type and must also lead to a factory, so renaming or moving a
// class without keeping its string fails here.
TEST(A3dFile, FactoriesHaveTheirFixedNames)
{
    const std::pair<const std::type_info*, const char*> names[] = {
        {&typeid(Material), "class tavok::lumo::a3d::Material"},
        {&typeid(MeshMorph), "class tavok::lumo::a3d::MeshMorph"},
        {&typeid(TextureTransformationController), "class tavok::lumo::a3d::TextureTransformationController"},
        {&typeid(DiscreteTextureTransformationController),
         "class tavok::lumo::a3d::DiscreteTextureTransformationController"},
        {&typeid(TextureAnimationController), "class tavok::lumo::a3d::TextureAnimationController"},
        {&typeid(TextureSequence), "class tavok::lumo::a3d::TextureSequence"},
        {&typeid(TextureSwitcher), "class tavok::lumo::a3d::TextureSwitcher"},
        {&typeid(AlphaController),
         "class tavok::g::MethodLinearController<class tavok::lumo::a3d::Material,float,"
         "&tavok::lumo::a3d::Material::set_alpha>"},
        {&typeid(MorphTimeController),
         "class tavok::g::MethodLinearController<class tavok::lumo::a3d::MeshMorph,"
         "float,&tavok::lumo::a3d::MeshMorph::set_morph_time>"},
        {&typeid(g::LinearInterpolator<g::LinearKey<float>>),
         "class tavok::g::LinearInterpolator<struct tavok::g::LinearKey<float> >"},
    };
    for (const auto& [type, name] : names)
    {
        EXPECT_EQ(registered_type_name(*type), name);
        EXPECT_NE(find_factory(name), nullptr) << name;
    }
}

} // namespace
} // namespace tavok::lumo::a3d::test
