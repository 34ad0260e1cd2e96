#pragma once

#include <map>
#include <memory>
#include <string>

namespace Zest
{
class Image;
class ImageFont;
} // namespace Zest

namespace tavok::sunvale
{

// The game's own cache of images and image fonts, by group and path: each is read on its first
// request and kept until its group is unloaded or the cache is cleared. Main thread only.
class ResourceManager
{
public:
    // The global cache, created on first use.
    static ResourceManager* instance();
    static std::shared_ptr<ResourceManager> instance_ptr();
    static void set_instance(const std::shared_ptr<ResourceManager>& cache);

    // The cached or newly read image; null for an empty path or a file that cannot be read
    // (then nothing is kept, so the next request tries again). The pointer stays valid until
    // its group is unloaded or the cache is cleared.
    Zest::Image* get_image(const std::string& group, const std::string& path);
    // The same for an image font read from its descriptor: the file at the path resolved onto the
    // data folder when there is one, else the path as given. Null for an empty path or a font
    // that cannot be read (the fault goes to the log and nothing is kept).
    Zest::ImageFont* get_font(const std::string& group, const std::string& path);
    // Drops the group's images and fonts.
    void unload_group(const std::string& group);
    void clear();

    bool has_group(const std::string& group) const { return images_.count(group) != 0; }
    bool has_font_group(const std::string& group) const { return fonts_.count(group) != 0; }

private:
    template <class T> using Table = std::map<std::string, std::map<std::string, std::shared_ptr<T>>>;

    Table<Zest::Image> images_;
    Table<Zest::ImageFont> fonts_;
};

} // namespace tavok::sunvale
