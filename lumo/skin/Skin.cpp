/*
 * Looks up skin values, texts, images, fonts and animations by path. A skin value comes from a
 * stored property if there is one, otherwise from the XML values read at construction, which are
 * then passed on to the property holder under the same key. Images and 3D animations are tried at
 * their language-specific path before the plain one and kept in caches, each behind its own mutex.
 * Texts live in a separate document that can be edited and saved, and a missing text comes back as
 * its own path.
 */
#include "lumo/skin/Skin.h"

#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationLoader.h"
#include "lumo/a3d/AnimationRender.h"
#include "lumo/a3d/TextureCache.h"
#include "lumo/anim/AnimationOptimizedData.h"
#include "lumo/anim/AnimationRegularData.h"
#include "lumo/particles/ParticleSettings.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyText.h"
#include "lumo/skin/SkinFiles.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/error/ReportThrow.h"
#include "tavok/fs/PathManager.h"
#include "tavok/io/Failure.h"
#include "tavok/log/CoreChannels.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "zest/app/SharedImage.h"
#include "zest/font/ImageFont.h"
#include "zest/graphics/Image.h"
#include "zest/resource/ResourceManager.h"
#include "zest/util/PathUtil.h"
#include "zest/util/StringUtil.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace tavok::lumo
{
namespace
{

// A skin's number as a whole one: a value beyond int's range (a broken file) stops at its end.
int skin_int(float value)
{
    // Casting NaN or a float outside int's range is undefined behaviour in C++, so these cases are
    // settled before the cast below.
    if (std::isnan(value))
        return 0;
    // The largest int, 2147483647, becomes 2147483648 as a float, so equality must stop here too;
    // the next smaller float, 2147483520, still fits.
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

const std::string data_folder = "data/";
const std::string value_separator = "/@";

// Integers each followed by one separator character, as a scanf of "%d,%d,..." reads them.
std::vector<int> scan_integers(const std::string& text, std::size_t most)
{
    std::vector<int> numbers;
    const char* at = text.c_str();
    const char* const end = at + text.size();
    while (numbers.size() < most)
    {
        while (at < end && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        // from_chars rejects a leading plus sign, which scanf accepts, so it is skipped by hand.
        if (at < end && *at == '+')
            ++at;
        int value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        // Text that is no number, or a number too large for int, ends the scan but keeps what was
        // read before it.
        if (error != std::errc())
            break;
        numbers.push_back(value);
        at = next;
        if (at == end)
            break;
        // Skips one character, whatever it is: "10, 20" gives 10 and 20, but "10 , 20" gives only
        // 10, because the skipped character is the space and the comma then fails to parse.
        ++at;
    }
    return numbers;
}

template <class Pair> Pair parse_xml_pair(const std::string& text)
{
    // Asks for one number more than needed so that a surplus shows: "1,2,3" yields (0, 0), just as
    // "1" does.
    const std::vector<int> numbers = scan_integers(text, 3);
    return numbers.size() == 2 ? Pair(numbers[0], numbers[1]) : Pair(0, 0);
}

Zest::Color parse_xml_color(const std::string& text)
{
    const std::vector<int> numbers = scan_integers(text, 5);
    // Fewer than three numbers give opaque black. "10,20,30" gets alpha 255, a fourth number
    // replaces that alpha, and a fifth is ignored.
    if (numbers.size() < 3)
        return Zest::Color(0, 0, 0, 255);
    return Zest::Color(numbers[0], numbers[1], numbers[2], numbers.size() > 3 ? numbers[3] : 255);
}

// The whole text as a decimal number, nothing before or after it.
std::optional<float> parse_whole_float(const std::string& text)
{
    float value = 0;
    const char* const end = text.data() + text.size();
    // from_chars skips no spaces and ignores the locale, so "1.5" parses while " 1.5" and "1.5px"
    // give none. It does accept "nan" and "inf", which is why skin_int has to handle them.
    const auto [next, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || next != end)
        return std::nullopt;
    return value;
}

[[noreturn]] void report_cast_error(const std::string& node, const std::string& attribute)
{
    throw_runtime_error(SourceLocation::here(), ("Attempt to read incorrect value of parameter '" +
                                                 attribute + "' on a path '" + node + "'")
                                                    .c_str());
}

struct ValuePath
{
    std::string node;
    std::string attribute;
};

// "a/b/@c" splits into "a/b" and "c"; none for a path without "/@".
std::optional<ValuePath> split_value_path(const std::string& path)
{
    // Splits at the first "/@", whereas value_exist splits at the last "@"; the two agree as long
    // as a path holds a single "@".
    const std::size_t at = path.find(value_separator);
    if (at == std::string::npos)
        return std::nullopt;
    return ValuePath{path.substr(0, at), path.substr(at + value_separator.size())};
}

} // namespace

Skin::Skin(Zest::ResourceManager& resources, const std::string& skin_file, const std::string& language,
           const std::string& texts_file, bool common)
    : common_(common), language_(language), resources_(&resources)
{
    if (!common_)
    {
        // A common skin skips the manifests. Otherwise the general manifest is read before the one
        // for the language, and a failure in either stops construction.
        for (const std::string& manifest :
             {resources_file_name(), add_file_name_suffix(resources_file_name(), language)})
            // The start's data check may have read it into this manager already.
            if (!resources.HasReadManifest(manifest) && !resources.ParseManifestFile(manifest))
                throw_runtime_error(
                    SourceLocation::here(),
                    ("Resource manifest " + manifest + ": " + resources.GetErrorText()).c_str());
    }
    // Either file name may be empty, which leaves the skin without values or without texts.
    if (!skin_file.empty())
        values_ = read_skin_values(skin_file);
    if (!texts_file.empty())
    {
        texts_file_ = texts_file;
        if (!texts_.load(texts_file))
            throw_runtime_error(
                SourceLocation::here(),
                ("Texts file " + texts_file + " cannot be read" +
                 (texts_.load_error().empty() ? "" : std::string(": ") + xml::damaged_file_words))
                    .c_str());
    }
}

Skin::~Skin() = default;

std::optional<std::string> Skin::stored_text(LumoPropertyHolder& holder, const std::string& key)
{
    // The holder may have no property set at all. A property stored with an empty value still
    // counts as stored and hides the XML value.
    const properties::Properties* set = holder.properties();
    const properties::Property* property = set ? set->find(key) : nullptr;
    if (!property)
        return std::nullopt;
    return property->value();
}

std::string Skin::xml_attribute(const std::string& node, const std::string& key) const
{
    // Values are keyed by the whole path, such as "a/b/@c". An absent attribute and an empty one
    // both come back as an empty string.
    const auto found = values_.find(node + value_separator + key);
    return found == values_.end() ? std::string() : Zest::WStringToString(found->second);
}

template <class Pair, class Getter>
Pair Skin::read_pair(const std::string& node, const char* key, Getter getter)
{
    LumoPropertyHolder holder(node, common_);
    // A stored property wins outright, and the XML is not consulted even if the stored text does
    // not parse as two numbers.
    if (const auto stored = stored_text(holder, key))
    {
        Pair value(0, 0);
        parse_two_numbers(*stored, value);
        return value;
    }
    // The getter is called to pass the XML value to the holder; its result is dropped, and the
    // caller gets the parsed pair.
    const Pair value = parse_xml_pair<Pair>(xml_attribute(node, key));
    (holder.*getter)(key, value, {});
    return value;
}

math::Point2<int> Skin::position(const std::string& node)
{
    return read_pair<math::Point2<int>>(node, "position", &LumoPropertyHolder::get_point);
}

math::Dimensions2<int> Skin::dimensions(const std::string& node)
{
    return read_pair<math::Dimensions2<int>>(node, "dimensions", &LumoPropertyHolder::get_dimensions);
}

math::Vector2<int> Skin::offset(const std::string& node)
{
    return read_pair<math::Vector2<int>>(node, "offset", &LumoPropertyHolder::get_vector);
}

Zest::Color Skin::color(const std::string& node)
{
    LumoPropertyHolder holder(node, common_);
    if (const auto stored = stored_text(holder, "color"))
    {
        // Opaque black is the starting value here, the same colour that parse_xml_color gives for
        // unusable XML text.
        Zest::Color value(0, 0, 0, 255);
        parse_color(*stored, value);
        return value;
    }
    const Zest::Color value = parse_xml_color(xml_attribute(node, "color"));
    holder.get_color("color", value);
    return value;
}

std::string Skin::read_text(const std::string& node, const std::string& key)
{
    LumoPropertyHolder holder(node, common_);
    if (auto stored = stored_text(holder, key))
        return std::move(*stored);
    const std::string value = xml_attribute(node, key);
    holder.get_value(key, value);
    return value;
}

std::string Skin::string_value(const std::string& node, const std::string& attribute)
{
    return read_text(node, attribute);
}

bool Skin::bool_value(const std::string& node, const std::string& attribute)
{
    LumoPropertyHolder holder(node, common_);
    std::string text;
    if (auto stored = stored_text(holder, attribute))
        text = std::move(*stored);
    else
    {
        text = xml_attribute(node, attribute);
        // An absent or empty attribute reaches the holder as an explicit "false" rather than as
        // empty text.
        if (text.empty())
            text = "false";
        holder.get_value(attribute, text);
    }
    // Letter case is ignored, but other spellings such as "1" or "yes" count as false.
    return Zest::StringToLower(text) == "true";
}

float Skin::read_float(const std::string& node, const std::string& attribute,
                       const std::optional<float>& fallback)
{
    LumoPropertyHolder holder(node, common_);
    if (const auto stored = stored_text(holder, attribute))
    {
        // The fallback does not cover stored properties: one that is not a whole number text
        // throws even when the caller gave a default.
        const std::optional<float> value = parse_whole_float(*stored);
        if (!value)
            report_cast_error(node, attribute);
        return *value;
    }
    // In the XML a malformed value such as "12px" is treated like a missing one, so both take the
    // fallback, and without a fallback both throw.
    std::optional<float> value = parse_whole_float(xml_attribute(node, attribute));
    if (!value)
        value = fallback;
    if (!value)
        report_cast_error(node, attribute);
    holder.get_float(attribute, *value);
    return *value;
}

float Skin::float_value(const std::string& node, const std::string& attribute)
{
    return read_float(node, attribute, std::nullopt);
}

float Skin::float_value(const std::string& node, const std::string& attribute, float default_value)
{
    return read_float(node, attribute, default_value);
}

int Skin::int_value(const std::string& node, const std::string& attribute)
{
    // The fraction is cut toward zero: 12.9 gives 12 and -12.9 gives -12.
    return skin_int(float_value(node, attribute));
}

int Skin::int_value(const std::string& node, const std::string& attribute, int default_value)
{
    // The default makes the trip through float as well, so one beyond 16777216 may come back
    // rounded: 16777217 returns as 16777216.
    return skin_int(float_value(node, attribute, static_cast<float>(default_value)));
}

bool Skin::read_string(const std::string& node, const std::string& attribute, std::string& out)
{
    // When the attribute is absent, out keeps the value the caller gave it.
    if (!attribute_exist(node, attribute))
        return false;
    out = string_value(node, attribute);
    return true;
}

std::string Skin::resource_path(const std::string& node, const PathVariables& variables)
{
    std::string path = read_text(node, "path");
    // Variables are replaced before the folder is put in front, so they cannot alter it:
    // "ui/%state%.png" with "%state%" as "over" becomes "data/ui/over.png". An empty path yields
    // just "data/".
    variables.apply(path);
    return data_folder + path;
}

Zest::Font* Skin::font_at(const std::string& node)
{
    const std::string id = read_text(node, "id");
    // A node without an id gives null, while an id that names no known font throws in font().
    return id.empty() ? nullptr : font(id);
}

ParticleSettings Skin::particle_settings(const std::string& node)
{
    return load_particle_settings(data_folder + read_text(node, "psi"));
}

bool Skin::value_exist(const std::string& value_path)
{
    const std::size_t at = value_path.rfind('@');
    if (at == std::string::npos)
        throw_runtime_error(SourceLocation::here(),
                            "Invalid path at attempt to check up existence of attribute");
    // Drops the slash before the "@": in "a/b/@c" the "@" is at 4, so the node is the first 3
    // characters, "a/b". With the "@" at 0 the node is empty, where subtracting one would wrap
    // around and take the whole path.
    const std::string node = value_path.substr(0, at > 0 ? at - 1 : 0);
    const std::string attribute = value_path.substr(at + 1);
    move_property(node, attribute, common_);
    LumoPropertyHolder holder(node, common_);
    if (stored_text(holder, attribute))
        return true;
    const auto found = values_.find(value_path);
    if (found == values_.end())
        return false;
    // Asking whether a value exists is not a pure query: a value found only in the XML is passed
    // on to the property holder here.
    holder.get_value(attribute, Zest::WStringToString(found->second));
    return true;
}

bool Skin::attribute_exist(const std::string& node, const std::string& attribute)
{
    return value_exist(node + value_separator + attribute);
}

bool Skin::declares_resources(const std::string& group) const
{
    // The manager counts every resource for the empty name.
    return !group.empty() && resources_->GetNumResources(group) > 0;
}

bool Skin::load_resources(const std::string& group)
{
    // The result is true or an exception, never false.
    if (resources_->LoadGroup(group))
        return true;
    throw_runtime_error(SourceLocation::here(), resources_->GetErrorText().c_str());
}

void Skin::unload_resources(const std::string& group)
{
    resources_->DeleteGroup(group);
}

Zest::Image* Skin::image_or_null(const std::string& id) const
{
    return resources_->GetImage(id);
}

std::shared_ptr<Zest::Font> Skin::load_font_file(const std::string& descriptor_path) const
{
    if (descriptor_path.empty())
        return nullptr;
    const std::string local = resolve_data_path(descriptor_path, language_);
    // The language's own descriptor is preferred when that file exists. If neither file exists the
    // result is null, and a successful call builds a new font each time.
    const std::string& file = Zest::FileExists(local) ? local : descriptor_path;
    if (!Zest::FileExists(file))
        return nullptr;
    return std::make_shared<Zest::ImageFont>(resources_->GetFontHost(), file);
}

Zest::Image* Skin::image(const std::string& id) const
{
    Zest::Image* found = image_or_null(id);
    if (!found)
        throw_runtime_error(SourceLocation::here(), ("Image resource not found: " + id).c_str());
    return found;
}

Zest::Font* Skin::font_or_null(const std::string& id) const
{
    return resources_->GetFont(id);
}

Zest::Font* Skin::font(const std::string& id) const
{
    Zest::Font* found = font_or_null(id);
    if (!found)
        throw_runtime_error(SourceLocation::here(), ("Font resource not found: " + id).c_str());
    return found;
}

namespace
{
// Any mode but the two that report: a missing texture is taken without a word.
constexpr int accept_missing_textures = 2;
} // namespace

std::shared_ptr<a3d::Animation> Skin::get_a3d_animation(const std::string& path, bool no_cache)
{
    ProfileScope scope("Skin::get_a3d_animation");
    {
        // The lock covers only the lookup, so a slow load does not hold up other threads. Two
        // threads may therefore load the same path at once.
        std::lock_guard lock(a3d_mutex_);
        const auto found = a3d_cache_.find(path);
        if (found != a3d_cache_.end())
        {
            ProfileScope cached("exists in cache");
            return found->second;
        }
    }
    std::shared_ptr<a3d::Animation> loaded;
    {
        ProfileScope local("load by resource_local_path");
        loaded = a3d::load_animation_or_log(resolve_data_path(path, language_), accept_missing_textures);
    }
    if (!loaded)
    {
        ProfileScope original("load by orig path");
        loaded = a3d::load_animation_or_log(path, accept_missing_textures);
    }
    // With no_cache the fresh load is not stored, though an entry already in the cache was still
    // returned above.
    if (no_cache)
        return loaded;
    std::lock_guard lock(a3d_mutex_);
    // emplace keeps an entry that another thread added first, and this load is then discarded. A
    // failed load is stored as null too, so later calls return null without trying again.
    return a3d_cache_.emplace(path, loaded).first->second;
}

std::shared_ptr<a3d::AnimationRender> Skin::a3d_animation_at(const std::string& node,
                                                             const PathVariables& variables)
{
    auto render = std::make_shared<a3d::AnimationRender>();
    std::string path;
    // The path is checked first because resource_path would turn an empty one into "data/". The
    // render is returned in either case, without an animation if there is no path or the load
    // fails, and a3d_cache_ is not used.
    if (read_string(node, "path", path) && !path.empty())
        if (std::shared_ptr<a3d::Animation> animation = a3d::load_animation_or_log(
                resource_path(node, variables), a3d::TextureCache::report_in_message_box))
            render->set_animation(std::move(animation));
    return render;
}

std::shared_ptr<Zest::Image> Skin::get_image(const std::string& path, bool no_cache)
{
    ProfileScope scope("Skin::get_image");
    {
        std::lock_guard lock(cache_mutex_);
        const auto found = image_cache_.find(path);
        if (found != image_cache_.end())
        {
            ProfileScope cached("exists in cache");
            return found->second;
        }
    }
    std::shared_ptr<Zest::Image> loaded;
    // Without a loader the image stays null. With one, the plain path is tried only after the
    // language's own path gave nothing.
    if (image_loader_)
    {
        {
            ProfileScope local("load by resource_local_path");
            loaded = image_loader_(resolve_data_path(path, language_));
        }
        if (!loaded)
        {
            ProfileScope original("load by orig path");
            loaded = image_loader_(path);
        }
    }
    if (no_cache)
        return loaded;
    std::lock_guard lock(cache_mutex_);
    // Another thread may have loaded it meanwhile: keep the first so callers share one image.
    return image_cache_.emplace(path, loaded).first->second;
}

std::shared_ptr<Zest::Image> Skin::image_at(const std::string& node, bool no_cache)
{
    return get_image(resource_path(node), no_cache);
}

std::shared_ptr<Zest::Image> Skin::image_at(const std::string& node, const PathVariables& variables,
                                            bool no_cache)
{
    return get_image(resource_path(node, variables), no_cache);
}

void Skin::clear_image_cache()
{
    std::lock_guard lock(cache_mutex_);
    // Images that callers still hold stay alive through their shared pointers; the next request
    // for a path loads it again, including paths whose failure was cached.
    image_cache_.clear();
}

namespace
{

// "data/bugs/ant.png" has its frames in "data/bugs/ant_anim.dat".
std::string frame_file_of(const std::string& image_path)
{
    const std::size_t name = image_path.find_last_of("\\/");
    const std::size_t dot = image_path.rfind('.');
    // A dot counts only after the last slash, so "data/v1.2/ant" has no extension and becomes
    // "data/v1.2/ant_anim.dat".
    const bool has_extension = dot != std::string::npos && (name == std::string::npos || dot > name);
    return (has_extension ? image_path.substr(0, dot) : image_path) + "_anim.dat";
}

std::shared_ptr<AnimationData> load_frames(Zest::Image* image)
{
    auto optimized = std::make_shared<AnimationOptimizedData>();
    try
    {
        // A false result and a thrown read failure both lead to regular data built from the image
        // itself; only the exception is logged.
        if (optimized->load(frame_file_of(image->mFilePath)))
            return optimized;
    }
    catch (const io::Failure& failure)
    {
        log_line(io_error_log, failure.what()) << std::endl;
    }
    return std::make_shared<AnimationRegularData>(image);
}

} // namespace

std::shared_ptr<AnimationData> Skin::animation_data(Zest::Image* image, bool no_cache)
{
    if (!image)
        return nullptr;
    // Without a file path there is neither a frame file to look for nor a cache key, so the data
    // is built anew on each call.
    if (image->mFilePath.empty())
        return std::make_shared<AnimationRegularData>(image);
    {
        std::lock_guard lock(animation_mutex_);
        // The key is the file path, so two image objects loaded from one file share the same frame
        // data.
        const auto found = animation_cache_.find(image->mFilePath);
        if (found != animation_cache_.end())
            return found->second;
    }
    std::shared_ptr<AnimationData> frames = load_frames(image);
    if (no_cache)
        return frames;
    std::lock_guard lock(animation_mutex_);
    return animation_cache_.emplace(image->mFilePath, frames).first->second;
}

std::optional<std::wstring> Skin::find_text(const std::string& path) const
{
    std::lock_guard lock(texts_mutex_);
    // A path with "/@" asks for an attribute, and any other path for a node's text. A node that
    // exists with empty text counts as found.
    if (const auto value_path = split_value_path(path))
    {
        std::wstring value;
        if (texts_.get_attribute(value_path->node, value_path->attribute, value))
            return value;
        return std::nullopt;
    }
    if (const xml::Node::Ptr node = texts_.find_node(path))
        return node->text();
    return std::nullopt;
}

std::wstring Skin::missing_text(const std::string& path) const
{
    bool first = false;
    {
        std::lock_guard lock(texts_mutex_);
        // insert reports true only for a path not seen before, so each missing text is logged
        // once, and the logging happens after the lock is released.
        first = missing_texts_.insert(path).second;
    }
    if (first)
        default_warning_log.line_named("Skin")
            << "missing text \"" << path << "\" in \"" << texts_file_ << "\"" << std::endl;
    return Zest::StringToWString(path);
}

std::wstring Skin::text(const std::string& path) const
{
    if (auto found = find_text(path))
        return std::move(*found);
    return missing_text(path);
}

std::wstring Skin::formatted_text(const std::string& path,
                                  const std::map<std::wstring, std::wstring>& params) const
{
    // Only a text that was found gets its parameters filled in; the path returned for a missing
    // one is left as it is.
    if (auto found = find_text(path))
        return replace_text_params(std::move(*found), params);
    return missing_text(path);
}

bool Skin::xml_value_exist(const std::string& path) const
{
    return find_text(path).has_value();
}

void Skin::set_text(const std::string& path, const std::wstring& text)
{
    if (path.empty())
        return;
    const std::optional<ValuePath> value_path = split_value_path(path);
    // Checked before the lock below is taken, because find_text locks the same mutex.
    const bool exists = xml_value_exist(path);
    std::lock_guard lock(texts_mutex_);
    if (value_path)
    {
        if (!exists)
        {
            // A new attribute given empty text takes its own name as the value: setting "a/@title"
            // to nothing stores "title". An attribute that already exists can be set to empty.
            texts_.set_attribute(value_path->node, value_path->attribute,
                                 text.empty() ? Zest::StringToWString(value_path->attribute) : text);
            return;
        }
        if (const xml::Node::Ptr node = texts_.find_node(value_path->node))
            node->set_attribute(value_path->attribute, Zest::StringToWString(Zest::WStringToString(text)));
        return;
    }
    xml::Node::Ptr node = texts_.find_node(path);
    // A node path that does not exist yet is created, so setting a text also adds it.
    if (!node)
        node = texts_.create_node(path);
    node->set_text(text);
}

bool Skin::save() const
{
    std::lock_guard lock(texts_mutex_);
    // A skin without a texts file has nothing to write and reports success.
    return texts_file_.empty() || texts_.save(texts_file_);
}

std::wstring replace_text_params(std::wstring text, const std::map<std::wstring, std::wstring>& params)
{
    // Keys are applied in map order, and a later key also matches inside values already inserted:
    // with "{a}" as "{b}" and "{b}" as "x", the text "{a}" ends as "x".
    for (const auto& [key, value] : params)
    {
        // An empty key is found at every position, so the loop below would keep inserting without
        // end.
        if (key.empty())
            continue;
        // The search resumes behind the inserted value, so a value that contains its own key is
        // not expanded again.
        for (std::size_t at = text.find(key); at != std::wstring::npos;
             at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    return text;
}

} // namespace tavok::lumo
