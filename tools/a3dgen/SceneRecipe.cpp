/*
 * Turns the lines of a recipe into animations held in memory, and an animation into the bytes of
 * its file. The builder reads the lines in order, and its only state is the scenes made so far: a
 * line acts on the last scene, or on the last object of that scene, so a scene has to come before
 * its objects and an object before its moves and fades. Pixel input has y down and is negated on
 * its way into positions. Faults go through Fail, and the code after such a call relies on it not
 * coming back.
 */
#include "SceneRecipe.h"

#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationFile.h"
#include "lumo/a3d/TextureAnimationController.h"
#include "lumo/a3d/TextureSequence.h"
#include "lumo/a3d/TextureTransformationController.h"
#include "tavok/interpolation/MethodLinearController.h"
#include "tavok/io/OStream.h"

#include <cmath>
#include <map>
#include <sstream>

namespace a3dgen
{
namespace
{
using namespace tavok;
using namespace tavok::lumo::a3d;
using datatools::RecipeFile;
using datatools::RecipeLine;

using AlphaController = g::MethodLinearController<Material, float, &Material::set_alpha>;
using MorphTimeController = g::MethodLinearController<MeshMorph, float, &MeshMorph::set_morph_time>;
using FloatTrack = g::LinearInterpolator<g::LinearKey<float>>;
using VectorTrack = g::LinearInterpolator<g::LinearKey<math::Vector3<float>>>;

constexpr double kLimit = 100000;

// The numbers go unchanged into material.blend_mode, so they have to match what that field means
// to its readers.
const std::map<std::string, int> kBlendModes = {{"normal", 0}, {"additive", 1}, {"multiply", 2}};
// The numbers go straight to set_loop_mode, which elsewhere here gets loop_repeat and
// loop_ping_pong, so they have to agree with those constants.
const std::map<std::string, int> kLoops = {{"clamp", 0}, {"repeat", 1}, {"pingpong", 2}};

// Empty parts between separators are kept, so "a,,b" gives three, but a separator at the very end
// adds none, and an empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// "X,Y" in pixels, y down.
struct PixelPoint
{
    float x = 0, y = 0;
};
PixelPoint Point(const RecipeFile& recipe, const RecipeLine& line, const std::string& word)
{
    const std::vector<std::string> parts = Split(word, ',');
    double x = 0, y = 0;
    if (parts.size() != 2 || !RecipeFile::ParseNumber(parts[0], &x) ||
        !RecipeFile::ParseNumber(parts[1], &y) || std::fabs(x) > kLimit || std::fabs(y) > kLimit)
        recipe.Fail(line, "\"" + word + "\" is no point X,Y");
    return {static_cast<float>(x), static_cast<float>(y)};
}

int Loop(const RecipeFile& recipe, const RecipeLine& line)
{
    const std::string name = recipe.Option(line, "loop", "clamp");
    const auto it = kLoops.find(name);
    if (it == kLoops.end())
        recipe.Fail(line, "unknown loop \"" + name + "\"");
    return it->second;
}

// The (time, value) pairs after the keyword, times rising.
template <typename Value, typename Read>
std::vector<std::pair<float, Value>> Keys(const RecipeFile& recipe, const RecipeLine& line, Read read)
{
    const size_t words = recipe.Count(line);
    // The count includes the keyword, so one pair makes 3 words and two pairs make 5; an even
    // count leaves a time without its value. Callers rely on at least one key coming back.
    if (words < 3 || (words - 1) % 2 != 0)
        recipe.Fail(line, "expected pairs of a time and a value");
    std::vector<std::pair<float, Value>> keys;
    for (size_t i = 1; i < words; i += 2)
    {
        const float time = static_cast<float>(recipe.Number(line, i, 0, kLimit));
        // Compared after the narrowing to float, so two times that differ only beyond float
        // precision count as equal and fail.
        if (!keys.empty() && time <= keys.back().first)
            recipe.Fail(line, "key times must rise");
        keys.emplace_back(time, read(i + 1));
    }
    return keys;
}

Vertex Corner(float x, float y, float u, float v)
{
    // Pixel edges map to whole units with y up, so a quad lands on whole pixels.
    Vertex corner;
    corner.position = math::Vector3<float>(x, -y, 0);
    corner.uv = math::Vector2<float>(u, v);
    return corner;
}

// Corners run top left, top right, bottom right, bottom left. kQuadIndices and the corners raised
// by Flap depend on this order.
std::vector<Vertex> Quad(float x, float y, float w, float h)
{
    return {Corner(x, y, 0, 0), Corner(x + w, y, 1, 0), Corner(x + w, y + h, 1, 1), Corner(x, y + h, 0, 1)};
}
const std::vector<int32_t> kQuadIndices = {0, 1, 2, 0, 2, 3};

class Builder
{
public:
    explicit Builder(const RecipeFile& recipe) : recipe_(recipe) {}

    std::vector<Scene> Build()
    {
        for (const RecipeLine& line : recipe_.Lines())
        {
            const std::string& keyword = recipe_.Word(line, 0);
            if (keyword == "scene")
                StartScene(line);
            else if (keyword == "object")
                AddObject(line);
            else if (keyword == "move")
                Move(line);
            else if (keyword == "fade")
                Fade(line);
            else if (keyword == "spin")
                Spin(line);
            else if (keyword == "flap")
                Flap(line);
            else if (keyword == "anchor")
                Anchor(line);
            else
                recipe_.Fail(line, "unknown keyword \"" + keyword + "\"");
        }
        return std::move(scenes_);
    }

private:
    Animation& CurrentAnimation(const RecipeLine& line)
    {
        if (scenes_.empty())
            recipe_.Fail(line, "no scene before this line");
        return *scenes_.back().animation;
    }
    // The reference holds while the build goes on: the animation sits behind a shared pointer, and
    // AddObject never lets the vector outgrow its reserved room.
    SceneObject& CurrentObject(const RecipeLine& line)
    {
        Animation& animation = CurrentAnimation(line);
        if (animation.objects.empty())
            recipe_.Fail(line, "no object before this line");
        return animation.objects.back();
    }

    void StartScene(const RecipeLine& line)
    {
        recipe_.AllowOptions(line, {});
        scenes_.push_back({recipe_.DataPath(line, 1), std::make_shared<Animation>()});
        // Built in place: objects hold controllers that act on them.
        scenes_.back().animation->objects.reserve(64);
    }

    void AddObject(const RecipeLine& line)
    {
        recipe_.AllowOptions(line, {"z", "at", "blend", "alpha", "fps"});
        Animation& animation = CurrentAnimation(line);
        // Growth beyond the reserved room would move the objects and leave their controllers
        // acting on old addresses.
        if (animation.objects.size() == animation.objects.capacity())
            recipe_.Fail(line, "too many objects in one scene");
        recipe_.Name(line, 1);
        const std::vector<std::string> textures = Split(recipe_.Word(line, 2), ',');
        for (const std::string& texture : textures)
            if (texture.empty() || texture.find('/') != std::string::npos)
                recipe_.Fail(line, "textures are file names beside the scene");
        const auto number = [&](size_t i)
        { return static_cast<float>(recipe_.Number(line, i, -kLimit, kLimit)); };
        const float x = number(3), y = number(4), w = number(5), h = number(6);
        SceneObject& object = animation.objects.emplace_back();
        object.static_mesh.vertices = Quad(x, y, w, h);
        object.static_mesh.indices = kQuadIndices;
        const float z = static_cast<float>(recipe_.NumberOption(line, "z", 0, -kLimit, kLimit));
        // The quad is local to this point. With x and y of -16, w and h of 32 and the point
        // 100,50, the top left corner is (-16, 16) and the translation (100, -50), which puts it
        // at (84, -34), the pixel (84, 34).
        const PixelPoint at = Point(recipe_, line, recipe_.Option(line, "at", "0,0"));
        object.transformation.set_defaults(math::Vector3<float>(at.x, -at.y, z),
                                           math::Quaternion<float>(0, 0, 0, 1),
                                           math::Vector3<float>(1, 1, 1));
        object.transformation.update_key_range();
        Material& material = object.material;
        const std::string blend = recipe_.Option(line, "blend", "normal");
        if (!kBlendModes.count(blend))
            recipe_.Fail(line, "unknown blend \"" + blend + "\"");
        material.blend_mode = kBlendModes.at(blend);
        material.alpha = static_cast<float>(recipe_.NumberOption(line, "alpha", 1, 0, 1));
        if (textures.size() == 1)
        {
            material.texture = textures.front();
            return;
        }
        material.textures = textures;
        auto sequence = std::make_shared<TextureSequence>();
        // The count has to match the textures listed in the material. Three textures at the
        // default 10 a second take 0.3 seconds a round.
        sequence->count = static_cast<int32_t>(textures.size());
        sequence->set_fps(static_cast<float>(recipe_.NumberOption(line, "fps", 10, 0.1, 1000)));
        Ptr<TextureAnimationController> controller(new TextureAnimationController);
        controller->set_animation(sequence);
        controller->set_loop_mode(g::Controller::loop_repeat);
        material.add_controller(controller);
    }

    // The keys give whole positions, not shifts, so they take the place of the object's "at"
    // point; only the depth is carried over.
    void Move(const RecipeLine& line)
    {
        recipe_.AllowOptions(line, {"loop", "offset"});
        SceneObject& object = CurrentObject(line);
        Ptr<VectorTrack> track(new VectorTrack);
        const float depth = DefaultDepth(object);
        for (const auto& [time, point] : Keys<PixelPoint>(
                 recipe_, line, [&](size_t i) { return Point(recipe_, line, recipe_.Word(line, i)); }))
            track->insert({math::Vector3<float>(point.x, -point.y, depth), time});
        // Keys returns at least one key, so both ends exist; with a single key the range has no
        // length.
        track->set_time_range(track->keys().begin()->time, track->keys().rbegin()->time);
        object.transformation.set_interpolators(track, object.transformation.rotation_interpolator(),
                                                object.transformation.scale_interpolator());
        object.transformation.update_key_range();
        object.transformation.set_loop_mode(Loop(recipe_, line));
        object.transformation.set_offset(
            static_cast<float>(recipe_.NumberOption(line, "offset", 0, -kLimit, kLimit)));
    }

    // Evaluates the transformation at time 0 and takes the z of its translation, m32, so it works
    // for a default value and for keys alike.
    float DefaultDepth(const SceneObject& object) const
    {
        math::Matrix4<float> m;
        object.transformation.compute_matrix(m, 0);
        return m.m32();
    }

    Ptr<FloatTrack> FloatKeys(const RecipeLine& line, double low, double high)
    {
        Ptr<FloatTrack> track(new FloatTrack);
        for (const auto& [time, value] :
             Keys<float>(recipe_, line,
                         [&](size_t i) { return static_cast<float>(recipe_.Number(line, i, low, high)); }))
            track->insert({value, time});
        track->set_time_range(track->keys().begin()->time, track->keys().rbegin()->time);
        return track;
    }

    void Fade(const RecipeLine& line)
    {
        recipe_.AllowOptions(line, {"loop"});
        Ptr<AlphaController> controller(new AlphaController);
        controller->set_interpolator(FloatKeys(line, 0, 1));
        controller->update_key_range();
        controller->set_loop_mode(Loop(recipe_, line));
        // The object is looked up last, so a fault in the keys is reported before a missing
        // object. Each fade line adds another controller.
        CurrentObject(line).material.add_controller(controller);
    }

    void Spin(const RecipeLine& line)
    {
        recipe_.AllowOptions(line, {"loop", "scale"});
        Ptr<TextureTransformationController> controller(new TextureTransformationController);
        // Below 1 the picture grows, so that the turned corners stay within it.
        const auto scale = static_cast<float>(recipe_.NumberOption(line, "scale", 1, 0.01, 100));
        controller->set_default_value(TextureTransformationController::scale_u, scale);
        controller->set_default_value(TextureTransformationController::scale_v, scale);
        // The controller hands out a reference to its own rotation track, so the keys are parsed
        // into a separate one and copied over with their range.
        const Ptr<FloatTrack> keys = FloatKeys(line, -kLimit, kLimit);
        auto& track = controller->track(TextureTransformationController::rotation);
        track.set_time_range(keys->first_time(), keys->last_time());
        for (const auto& key : keys->keys())
            track.insert(key);
        controller->update_range();
        controller->set_loop_mode(Loop(recipe_, line));
        CurrentObject(line).material.add_controller(controller);
    }

    // The quad becomes a morph of two frames, the second with its top corners raised.
    void Flap(const RecipeLine& line)
    {
        recipe_.AllowOptions(line, {});
        SceneObject& object = CurrentObject(line);
        // Object lines always fill the indices and this method clears them further down, so empty
        // ones mark an object that has flapped.
        if (object.static_mesh.indices.empty())
            recipe_.Fail(line, "the object flaps already");
        const float lift = static_cast<float>(recipe_.Number(line, 1, -kLimit, kLimit));
        // At least 0.01, so that the two morph keys below lie apart in time.
        const float seconds = static_cast<float>(recipe_.Number(line, 2, 0.01, kLimit));
        MeshMorph& morph = object.morph;
        morph.frames = {object.static_mesh.vertices, object.static_mesh.vertices};
        // Corners 0 and 1 are the top ones in Quad's order. Positions have y up, so a positive
        // lift raises them.
        for (size_t corner : {0u, 1u})
        {
            const math::Vector3<float>& p = morph.frames[1][corner].position;
            morph.frames[1][corner].position = math::Vector3<float>(p.x(), p.y() + lift, p.z());
        }
        morph.indices = object.static_mesh.indices;
        // A key is a value and then its time: morph time 0 shows frame 0 and morph time 1 shows
        // frame 1.
        morph.frame_interpolator.insert({0, 0.0f});
        morph.frame_interpolator.insert({1, 1.0f});
        morph.frame_interpolator.set_time_range(0, 1);
        // The frames and indices were copied out above. An object keeps either a still mesh or a
        // morph, and the emptied mesh is also what the test at the top looks for.
        object.static_mesh = StaticMesh();
        Ptr<FloatTrack> keys(new FloatTrack);
        keys->insert({0.0f, 0.0f});
        // The way out takes half of the given time and the ping-pong loop plays the way back, so 3
        // seconds give 1.5 out and 1.5 back.
        keys->insert({1.0f, seconds / 2});
        keys->set_time_range(0, seconds / 2);
        Ptr<MorphTimeController> controller(new MorphTimeController);
        controller->set_interpolator(keys);
        controller->update_key_range();
        controller->set_loop_mode(g::Controller::loop_ping_pong);
        morph.add_controller(controller);
    }

    // Needs a scene but no object. The name is the key, so a second anchor of that name in the
    // scene overwrites the first; the depth is 0.
    void Anchor(const RecipeLine& line)
    {
        recipe_.AllowOptions(line, {});
        Animation& animation = CurrentAnimation(line);
        const std::string& name = recipe_.Name(line, 1);
        const PixelPoint at = Point(recipe_, line, recipe_.Word(line, 2));
        g::TransformationController& track = animation.named_transformations[name];
        track.set_defaults(math::Vector3<float>(at.x, -at.y, 0), math::Quaternion<float>(0, 0, 0, 1),
                           math::Vector3<float>(1, 1, 1));
        track.update_key_range();
    }

    const RecipeFile& recipe_;
    std::vector<Scene> scenes_;
};

} // namespace

std::vector<Scene> BuildScenes(const datatools::RecipeFile& recipe)
{
    return Builder(recipe).Build();
}

std::string AnimationBytes(const tavok::lumo::a3d::Animation& animation)
{
    std::stringbuf buffer(std::ios::out | std::ios::binary);
    io::OStream out(&buffer);
    out.write_header();
    write_animation(out, animation);
    return buffer.str();
}

} // namespace a3dgen
