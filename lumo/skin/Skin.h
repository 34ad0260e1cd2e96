#pragma once

#include "lumo/skin/PathVariables.h"
#include "lumo/xml/Document.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"
#include "zest/graphics/Color.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace Zest
{
class Font;
class Image;
class ResourceManager;
} // namespace Zest

namespace tavok::lumo
{

class AnimationData;
class LumoPropertyHolder;
struct ParticleSettings;

namespace a3d
{
class Animation;
class AnimationRender;
} // namespace a3d

// The look and the texts of the game: skin XML values by slash path, the language's texts, the
// resource manager's images and fonts by id, and images by file path. Every value read becomes
// an editable property of the skin's manager, which wins over the XML from then on.
class Skin
{
public:
    // Loads an image file; empty when it cannot be loaded.
    using ImageLoader = std::function<std::shared_ptr<Zest::Image>(const std::string& path)>;

    // The language skin: parses the resource manifests, reads the skin file and the texts.
    // Throws a runtime error naming the file when one of them cannot be read.
    Skin(Zest::ResourceManager& resources, const std::string& skin_file, const std::string& language,
         const std::string& texts_file, bool common = false);
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;
    ~Skin();

    void set_image_loader(ImageLoader loader) { image_loader_ = std::move(loader); }

    math::Point2<int> position(const std::string& node);
    math::Dimensions2<int> dimensions(const std::string& node);
    math::Vector2<int> offset(const std::string& node);
    Zest::Color color(const std::string& node);
    std::string string_value(const std::string& node, const std::string& attribute);
    bool bool_value(const std::string& node, const std::string& attribute);
    // Throw the cast error when no number can be read; a stored property that is no number
    // throws even with a default.
    float float_value(const std::string& node, const std::string& attribute);
    float float_value(const std::string& node, const std::string& attribute, float default_value);
    int int_value(const std::string& node, const std::string& attribute);
    int int_value(const std::string& node, const std::string& attribute, int default_value);
    // The value into out when the attribute exists; out untouched otherwise.
    bool read_string(const std::string& node, const std::string& attribute, std::string& out);
    // The data folder and the node's "path" value, the variables replaced.
    std::string resource_path(const std::string& node, const PathVariables& variables = {});
    // The font named by the node's "id" value; null when that is empty.
    Zest::Font* font_at(const std::string& node);
    // The particle settings file named by the node's "psi" value under the data folder; zero
    // settings when it cannot be opened, a runtime error naming a damaged file.
    ParticleSettings particle_settings(const std::string& node);

    // Throws "Invalid path ..." for a value path without an at-sign.
    bool value_exist(const std::string& value_path);
    bool attribute_exist(const std::string& node, const std::string& attribute);
    // The texts document alone.
    bool xml_value_exist(const std::string& path) const;

    // Whether the manifests declare the group with at least one resource in it.
    bool declares_resources(const std::string& group) const;
    // Throws the resource manager's error text when the group cannot be loaded.
    bool load_resources(const std::string& group);
    void unload_resources(const std::string& group);
    // Loaded resources by id; the throwing forms name the missing id.
    Zest::Image* image(const std::string& id) const;
    Zest::Image* image_or_null(const std::string& id) const;
    Zest::Font* font(const std::string& id) const;
    Zest::Font* font_or_null(const std::string& id) const;
    // A new image font from the descriptor file, its language-local variant first; null for an
    // empty path or when neither file exists. Not cached.
    std::shared_ptr<Zest::Font> load_font_file(const std::string& descriptor_path) const;

    // Cached by path, a failed load too, unless no_cache; safe from the loading thread.
    std::shared_ptr<Zest::Image> get_image(const std::string& path, bool no_cache = false);
    std::shared_ptr<Zest::Image> image_at(const std::string& node, bool no_cache = false);
    std::shared_ptr<Zest::Image> image_at(const std::string& node, const PathVariables& variables,
                                          bool no_cache = false);
    void clear_image_cache();

    // The a3d animation of the path, its language-local variant first; cached by path (a failed
    // load too) unless no_cache. Missing textures are accepted; a damaged file is logged.
    std::shared_ptr<a3d::Animation> get_a3d_animation(const std::string& path, bool no_cache = false);
    // A new animation instance, holding the animation of the data folder and the node's "path"
    // value when that is not empty and loads (a missing texture shown in a message box). The
    // file is loaded anew for each call.
    std::shared_ptr<a3d::AnimationRender> a3d_animation_at(const std::string& node,
                                                           const PathVariables& variables = {});

    // The frames of an image: its "_anim.dat" companion file, else its own grid. Cached by the
    // image's file path unless no_cache; an image made in code gets its grid, uncached. Empty for
    // a null image. A damaged frame file is logged with its name and the grid is used.
    std::shared_ptr<AnimationData> animation_data(Zest::Image* image, bool no_cache = false);

    // A missing text shows its own path, and the log warns of it once per path (`missing text
    // "path"`) so that a run can tell a hole in the texts file from a text that is there.
    std::wstring text(const std::string& path) const;
    std::wstring formatted_text(const std::string& path,
                                const std::map<std::wstring, std::wstring>& params) const;
    void set_text(const std::string& path, const std::wstring& text);
    // Writes the texts back to their file; false when that fails.
    bool save() const;

    bool common() const { return common_; }
    const std::string& language() const { return language_; }

private:
    // The stored property text of the node's key, when the skin's manager has one.
    static std::optional<std::string> stored_text(LumoPropertyHolder& holder, const std::string& key);
    std::string xml_attribute(const std::string& node, const std::string& key) const;
    template <class Pair, class Getter>
    Pair read_pair(const std::string& node, const char* key, Getter getter);
    std::string read_text(const std::string& node, const std::string& key);
    float read_float(const std::string& node, const std::string& attribute,
                     const std::optional<float>& fallback);
    std::optional<std::wstring> find_text(const std::string& path) const;
    // The path widened, after the warning of its first miss.
    std::wstring missing_text(const std::string& path) const;

    bool common_;
    std::string texts_file_;
    std::map<std::string, std::wstring> values_;
    std::string language_;
    Zest::ResourceManager* resources_; // not owned
    ImageLoader image_loader_;

    mutable std::mutex texts_mutex_;
    xml::Document texts_;
    mutable std::set<std::string> missing_texts_;
    // The loading thread fills the cache while the main thread reads it.
    std::mutex cache_mutex_;
    std::map<std::string, std::shared_ptr<Zest::Image>> image_cache_;
    std::mutex animation_mutex_;
    std::map<std::string, std::shared_ptr<AnimationData>> animation_cache_;
    std::mutex a3d_mutex_;
    std::map<std::string, std::shared_ptr<a3d::Animation>> a3d_cache_;
};

// Every key of the map replaced by its value everywhere in the text.
std::wstring replace_text_params(std::wstring text, const std::map<std::wstring, std::wstring>& params);

} // namespace tavok::lumo
