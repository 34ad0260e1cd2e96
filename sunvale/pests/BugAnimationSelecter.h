#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
}

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

class DecodedBugImages;

// The direction pictures of one animation kind ("move", "stand", "stoled_apple" ...) for every
// pest kind, read once per pest and shared by all its pests. Only up, right_up, right,
// right_down and down are read: the left-facing directions take the right-facing pictures,
// which the pest draws mirrored. Main thread only.
class BugAnimationSelecter
{
public:
    using Images = std::vector<Zest::Image*>;

    // Pictures a loading thread decoded beforehand are taken from decoded (may be null).
    explicit BugAnimationSelecter(std::string kind, DecodedBugImages* decoded = nullptr);
    ~BugAnimationSelecter();
    BugAnimationSelecter(const BugAnimationSelecter&) = delete;
    BugAnimationSelecter& operator=(const BugAnimationSelecter&) = delete;

    const std::string& kind() const { return kind_; }
    bool has_images(const std::string& bug) const { return images_.count(bug) != 0; }
    // Eight pictures by direction, read on the first call for the pest; a picture that cannot
    // be read stays null. Their cel rows and columns follow "anim_rows" and "anim_cols".
    const Images& images(const std::string& bug, const std::string& folder);
    // "data/bugs/" + folder + "/" + kind + "/" + the direction's name, cached per pest.
    const std::string& image_path(const std::string& bug, const std::string& folder, int direction);

private:
    Zest::Image* load(const std::string& path);

    std::string kind_;
    DecodedBugImages* decoded_; // the library's
    std::map<std::string, Images> images_;
    std::map<std::string, std::array<std::string, 8>> paths_;
    // Pictures made here from decoded ones; the rest belong to the game's image cache.
    std::vector<std::shared_ptr<Zest::Image>> made_;
    std::vector<std::shared_ptr<lumo::LumoPropertyHolder>> holders_;
};

// The path of a pest picture: "data/bugs/" + folder + "/" + kind + "/" + direction name.
std::string bug_image_path(const std::string& folder, const std::string& kind, int direction);

} // namespace tavok::sunvale
