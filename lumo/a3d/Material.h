#pragma once

#include "tavok/interpolation/ControlledObj.h"
#include "tavok/math/Matrix4.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
}

namespace tavok::lumo
{
class Skin;
}

namespace tavok::lumo::a3d
{

// The look of a scene object: one texture or an animated list of them, an opacity, a draw mode
// and a texture matrix, all of which its controllers may animate. The texture cache counts
// the material as a user of its textures from load_textures until it is destroyed.
class Material : public g::ControlledObj
{
public:
    Material() = default;
    // A copy that holds the source's textures counts itself as their user as well.
    Material(const Material& other);
    // Shares the source's controllers; the textures' users are counted as in the copy.
    Material& operator=(const Material& other);
    ~Material() override;

    void set_alpha(float value) { alpha = value; }
    // image becomes entry index of images; an index outside them keeps the current image.
    void set_texture_index(int index);
    void set_texture_matrix(const math::Matrix4<float>& matrix) { texture_matrix = matrix; }
    void add_texture(const std::string& name) { textures.push_back(name); }

    // Looks the textures up in the texture cache under folder (which ends with "/" or is empty).
    void load_textures(Skin* skin, const std::string& folder, int error_mode);
    // Puts the image in place of every texture of that name.
    void replace_texture(const std::string& name, const std::shared_ptr<Zest::Image>& image);

    int32_t texture_index = 0;
    float alpha = 1;
    int32_t blend_mode = 0;
    std::string texture;
    std::vector<std::string> textures;
    std::vector<std::shared_ptr<Zest::Image>> images;
    std::shared_ptr<Zest::Image> image;
    std::string folder;
    math::Matrix4<float> texture_matrix{math::identity};

private:
    void retain_textures() const;
    void release_textures() const;
    // The texture names counted by the cache: texture alone, or the list.
    std::vector<std::string> counted_names() const;

    // Whether the cache counts this material as a user of its textures.
    bool holds_textures_ = false;
};

} // namespace tavok::lumo::a3d
