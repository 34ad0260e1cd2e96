#pragma once

#include <map>
#include <memory>
#include <string>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::sunvale
{

// The game's own image cache, by group and path: an image is read on its first request and
// kept until its group is unloaded or the cache is cleared. Main thread only.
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
    void unload_group(const std::string& group);
    void clear();

    bool has_group(const std::string& group) const { return images_.count(group) != 0; }

private:
    std::map<std::string, std::map<std::string, std::shared_ptr<Zest::Image>>> images_;
};

} // namespace tavok::sunvale
