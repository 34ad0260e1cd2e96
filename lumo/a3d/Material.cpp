/*
 * Keeps a material's images in step with the user counts of the texture cache. load_textures takes
 * one count per name, copies add their own through retain_textures, and release_textures gives
 * them back on reload, assignment and destruction. Counts are found again by name and folder, so
 * texture, textures and folder must still hold the loaded values when the release runs.
 */
#include "lumo/a3d/Material.h"

#include "lumo/a3d/ControllerCopies.h"
#include "lumo/a3d/TextureCache.h"

namespace tavok::lumo::a3d
{

Material::Material(const Material& other)
    : g::ControlledObj(), texture_index(other.texture_index), alpha(other.alpha),
      blend_mode(other.blend_mode), texture(other.texture), textures(other.textures), images(other.images),
      image(other.image), folder(other.folder), texture_matrix(other.texture_matrix),
      holds_textures_(other.holds_textures_)
{
    clone_controllers(other, *this);
    if (holds_textures_)
        retain_textures();
}

Material& Material::operator=(const Material& other)
{
    if (this == &other)
        return *this;
    // Counted before the old ones go, so that a texture both hold never leaves the cache.
    if (other.holds_textures_)
        other.retain_textures();
    // The release looks the old names up in this object's fields, so it comes before they are
    // overwritten.
    if (holds_textures_)
        release_textures();
    share_controllers(other, *this);
    texture_index = other.texture_index;
    alpha = other.alpha;
    blend_mode = other.blend_mode;
    texture = other.texture;
    textures = other.textures;
    images = other.images;
    image = other.image;
    folder = other.folder;
    texture_matrix = other.texture_matrix;
    holds_textures_ = other.holds_textures_;
    return *this;
}

Material::~Material()
{
    if (holds_textures_)
        release_textures();
}

void Material::set_texture_index(int index)
{
    // Stored even when it lies outside images: with three images, index 3 sets texture_index to 3
    // and leaves image as it was.
    texture_index = index;
    if (index >= 0 && static_cast<size_t>(index) < images.size())
        image = images[static_cast<size_t>(index)];
}

void Material::load_textures(Skin* skin, const std::string& texture_folder, int error_mode)
{
    // Must run before folder changes, as the old counts stand under the old folder.
    if (holds_textures_)
        release_textures();
    folder = texture_folder;
    TextureCache& cache = TextureCache::instance();
    if (textures.empty())
    {
        image = cache.get_texture(texture, folder, skin, error_mode);
    }
    else
    {
        images.resize(textures.size());
        for (size_t i = 0; i < textures.size(); ++i)
            images[i] = cache.get_texture(textures[i], folder, skin, error_mode);
        image = images.front();
    }
    holds_textures_ = true;
}

void Material::replace_texture(const std::string& name, const std::shared_ptr<Zest::Image>& replacement)
{
    if (textures.empty())
    {
        if (texture == name)
            image = replacement;
        return;
    }
    // Names and images run in parallel; before loading, entries without a replacement stay null.
    images.resize(textures.size());
    for (size_t i = 0; i < textures.size(); ++i)
        if (textures[i] == name)
            images[i] = replacement;
}

std::vector<std::string> Material::counted_names() const
{
    // A name listed twice is counted twice, in loading as in releasing: {a, a, b} stands for two
    // counts of a and one of b.
    return textures.empty() ? std::vector<std::string>{texture} : textures;
}

void Material::retain_textures() const
{
    for (const std::string& name : counted_names())
        TextureCache::instance().retain_texture(name, folder);
}

void Material::release_textures() const
{
    for (const std::string& name : counted_names())
        TextureCache::instance().release_texture(name, folder);
}

} // namespace tavok::lumo::a3d
