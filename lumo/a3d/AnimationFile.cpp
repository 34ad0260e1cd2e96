/*
 * Reads and writes an animation as nested binary records: scene objects hold a static mesh, a
 * morph and a material, which in turn hold vertices, indices, texture names and controllers. A
 * reader finds a field only by its position, so both operators of a pair must handle the same
 * fields in the same order. Where a record has grown, the version at its head tells the reader
 * which additions follow. Indices and frame numbers are checked once the lists they refer to are
 * in, and a failed stream ends the reading loops.
 */
#include "lumo/a3d/AnimationFile.h"

#include "lumo/a3d/Animation.h"
#include "lumo/a3d/TextureAnimation.h"
#include "lumo/a3d/TextureAnimationController.h"
#include "lumo/a3d/TextureSequence.h"
#include "lumo/a3d/TextureSwitcher.h"
#include "lumo/a3d/TextureTransformationController.h"
#include "tavok/interpolation/MethodLinearController.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/object/Factory.h"

#include <string>

namespace tavok::lumo::a3d
{
namespace
{
using AlphaController = g::MethodLinearController<Material, float, &Material::set_alpha>;
using MorphTimeController = g::MethodLinearController<MeshMorph, float, &MeshMorph::set_morph_time>;

// The a3d classes that records re-create by name (the interpolators are the interpolation
// layer's). Here, beside the reader, so that every program that reads a3d files has them.
const Factory<AlphaController>
    alpha_controller_factory("class tavok::g::MethodLinearController<class "
                             "tavok::lumo::a3d::Material,float,&tavok::lumo::a3d::Material::set_alpha>");
// These strings are matched with names stored in files, so they must stay as they are even if a
// C++ class is renamed or moved.
const Factory<Material> material_factory("class tavok::lumo::a3d::Material");
const Factory<MeshMorph> morph_factory("class tavok::lumo::a3d::MeshMorph");
const Factory<MorphTimeController> morph_time_controller_factory(
    "class tavok::g::MethodLinearController<class "
    "tavok::lumo::a3d::MeshMorph,float,&tavok::lumo::a3d::MeshMorph::set_morph_time>");
const Factory<TextureTransformationController>
    texture_transformation_factory("class tavok::lumo::a3d::TextureTransformationController");
const Factory<TextureAnimationController>
    texture_animation_factory("class tavok::lumo::a3d::TextureAnimationController");
const Factory<TextureSequence> sequence_factory("class tavok::lumo::a3d::TextureSequence");
const Factory<TextureSwitcher> switcher_factory("class tavok::lumo::a3d::TextureSwitcher");
const Factory<DiscreteTextureTransformationController> discrete_texture_transformation_factory(
    "class tavok::lumo::a3d::DiscreteTextureTransformationController");

// Each number is written at the head of its record and tested by the matching reader. A new field
// needs a higher number here and a version test there, or older files would be read out of step.
constexpr int32_t animation_version = 1;
constexpr int32_t scene_object_version = 1;
constexpr int32_t material_version = 3;

// Reads a list's count (a leading -2 announces the real one); false when the list is empty or
// the stream failed.
bool read_list_count(io::IStream& in, uint32_t& count)
{
    return io::detail::read_count(in, count, true);
}

// Clears the list before looking at the count, so an empty or failed count leaves no old items
// behind. A failure midway leaves the items read so far, the last perhaps incomplete, so callers
// test the stream before using them.
template <typename T> void read_list(io::IStream& in, std::vector<T>& items)
{
    items.clear();
    uint32_t count = 0;
    if (!read_list_count(in, count))
        return;
    items.reserve(count);
    for (uint32_t i = 0; i < count && in.ok(); ++i)
        in >> items.emplace_back();
}

template <typename T> void write_list(io::OStream& out, const std::vector<T>& items)
{
    out << static_cast<int32_t>(items.size());
    for (const T& item : items)
        out << item;
}

// Fails the stream at the first bad index and stops there. With 4 vertices the indices 0 to 3 pass
// and 4 fails; with no vertices even 0 fails. The negative test comes first because the cast to
// size_t would turn -1 into a huge number.
void check_indices(io::IStream& in, const std::vector<int32_t>& indices, size_t vertices, const char* what)
{
    for (const int32_t index : indices)
        if (index < 0 || static_cast<size_t>(index) >= vertices)
        {
            in.fail_format(std::string(what) + " index " + std::to_string(index) + " outside its " +
                           std::to_string(vertices) + " vertices.");
            return;
        }
}

// Every texture a texture animation picks must be one of the material's.
void check_texture_animations(io::IStream& in, const Material& material)
{
    // A material without a texture list is accepted here whatever its controllers hold.
    if (material.textures.empty())
        return;
    for (const auto& controller : material.controllers())
    {
        const auto* animated = dynamic_cast<const TextureAnimationController*>(controller.get());
        if (!animated || !animated->animation())
            continue;
        // The frame count is compared with the list size: 3 frames on 3 textures pass, 4 frames on
        // 3 fail.
        const int frames = animated->animation()->frame_count();
        if (frames > static_cast<int>(material.textures.size()))
        {
            in.fail_format("Texture animation of " + std::to_string(frames) + " textures on a material of " +
                           std::to_string(material.textures.size()) + ".");
            return;
        }
    }
}

} // namespace

io::OStream& operator<<(io::OStream& out, const Vertex& vertex)
{
    return out << int32_t{0} << vertex.position << vertex.uv << vertex.colour;
}

io::IStream& operator>>(io::IStream& in, Vertex& vertex)
{
    // The version is not tested, but it must be taken from the stream or the position would be
    // read from its bytes.
    int32_t version = 0;
    return in >> version >> vertex.position >> vertex.uv >> vertex.colour;
}

io::OStream& operator<<(io::OStream& out, const StaticMesh& mesh)
{
    out << int32_t{0} << mesh.indices;
    write_list(out, mesh.vertices);
    return out;
}

io::IStream& operator>>(io::IStream& in, StaticMesh& mesh)
{
    int32_t version = 0;
    in >> version;
    // The indices are stored before the vertices they refer to, so they can be checked only after
    // both lists are read.
    read_list(in, mesh.indices);
    read_list(in, mesh.vertices);
    if (in.ok())
        check_indices(in, mesh.indices, mesh.vertices.size(), "Static mesh");
    return in;
}

io::OStream& operator<<(io::OStream& out, const MeshMorph& morph)
{
    out << int32_t{1} << static_cast<int32_t>(morph.frames.size());
    for (const std::vector<Vertex>& frame : morph.frames)
        write_list(out, frame);
    morph.frame_interpolator.write(out);
    out << morph.indices;
    morph.write(out);
    return out;
}

io::IStream& operator>>(io::IStream& in, MeshMorph& morph)
{
    int32_t present = 0;
    // Zero or less means that no morph data follows: reading on would consume the next record, so
    // the morph is left as it was.
    if (!(in >> present).ok() || present <= 0)
        return in;
    morph.frames.clear();
    uint32_t count = 0;
    if (read_list_count(in, count))
    {
        morph.frames.reserve(count);
        for (uint32_t i = 0; i < count && in.ok(); ++i)
            read_list(in, morph.frames.emplace_back());
    }
    morph.frame_interpolator.read(in);
    read_list(in, morph.indices);
    morph.read(in);
    // A morph without indices has no triangles to look up, so it needs neither frame keys nor the
    // checks below.
    if (!in.ok() || morph.indices.empty())
        return in;
    // Key values are positions in the frame list: with 3 frames, a key may name 0, 1 or 2.
    for (const auto& key : morph.frame_interpolator.keys())
        if (key.value < 0 || static_cast<size_t>(key.value) >= morph.frames.size())
        {
            in.fail_format("Morph key names frame " + std::to_string(key.value) + " of " +
                           std::to_string(morph.frames.size()) + ".");
            return in;
        }
    if (morph.frame_interpolator.keys().empty())
    {
        in.fail_format("Morph without frame keys.");
        return in;
    }
    // One index list serves all frames, so it has to fit each of them, even where their vertex
    // counts differ. The test of the stream keeps the first failure from being followed by others.
    for (const std::vector<Vertex>& frame : morph.frames)
        if (in.ok())
            check_indices(in, morph.indices, frame.size(), "Morph");
    return in;
}

io::OStream& operator<<(io::OStream& out, const Material& material)
{
    out << material_version << material.texture << material.alpha << material.blend_mode << material.textures;
    material.write(out);
    return out;
}

io::IStream& operator>>(io::IStream& in, Material& material)
{
    int32_t version = 0;
    in >> version >> material.texture >> material.alpha;
    // Version 0 has neither blend mode nor texture list, version 1 adds the blend mode and version
    // 2 the list. The defaults set before each test stand in for what an older record lacks.
    material.blend_mode = 0;
    if (version >= 1)
        in >> material.blend_mode;
    // Before version 3 only the modes 0 to 2 are accepted: a 5 in a version 2 record becomes 0,
    // while in a version 3 record it stays 5.
    if (version < 3 && (material.blend_mode < 0 || material.blend_mode > 2))
        material.blend_mode = 0;
    material.textures.clear();
    if (version >= 2)
        in >> material.textures;
    material.read(in);
    if (in.ok())
        check_texture_animations(in, material);
    return in;
}

io::OStream& operator<<(io::OStream& out, const SceneObject& object)
{
    out << scene_object_version << object.static_mesh << object.morph << object.material;
    object.transformation.write(out);
    object.discrete_transformation.write(out);
    return out << object.use_discrete;
}

io::IStream& operator>>(io::IStream& in, SceneObject& object)
{
    // Starts from a fresh object so that nothing of an earlier one survives in fields the record
    // leaves untouched.
    object = SceneObject();
    int32_t version = 0;
    in >> version >> object.static_mesh >> object.morph >> object.material;
    object.transformation.read(in);
    object.use_discrete = false;
    // Version 0 records end after the first transformation, so the discrete one keeps its default
    // and stays switched off.
    if (version > 0)
    {
        object.discrete_transformation.read(in);
        in >> object.use_discrete;
    }
    return in;
}

io::OStream& write_animation(io::OStream& out, const Animation& animation)
{
    out << animation_version;
    write_list(out, animation.objects);
    out << static_cast<int32_t>(animation.named_transformations.size());
    for (const auto& [name, transformation] : animation.named_transformations)
    {
        out << name;
        transformation.write(out);
    }
    return out;
}

io::IStream& read_animation(io::IStream& in, Animation& animation)
{
    int32_t version = 0;
    in >> version;
    animation.objects.clear();
    uint32_t count = 0;
    if (read_list_count(in, count))
    {
        animation.objects.reserve(count);
        for (uint32_t i = 0; i < count && in.ok(); ++i)
            in >> animation.objects.emplace_back();
    }
    if (version > 0 && in.ok())
    {
        animation.named_transformations.clear();
        int32_t named = 0;
        in >> named;
        // Checks the count against the data left before the loop trusts it. A negative count
        // passes, but the loop then runs no rounds.
        if (in.ok() && named > 0 && !in.can_hold(static_cast<uint64_t>(named)))
            in.fail_format("Named transformation count " + std::to_string(named) + " exceeds the data.");
        for (int32_t i = 0; i < named && in.ok(); ++i)
        {
            std::string name;
            g::TransformationController scratch;
            in >> name;
            scratch.read(in);
            // A track cut short by a failure is dropped here and does not enter the map.
            if (!in.ok())
                break;
            // For a repeated name the last track wins; emplace alone would keep the first.
            animation.named_transformations.erase(name);
            animation.named_transformations.emplace(name, scratch);
        }
    }
    // Marks the cached chunks as belonging to no evaluated time, so the new objects are not drawn
    // from old ones.
    animation.chunks_time = -1;
    return in;
}

} // namespace tavok::lumo::a3d
