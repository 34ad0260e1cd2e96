#include "sunvale/images/ResourceManager.h"

#include "lumo/skin/SkinGlobals.h"
#include "tavok/fs/PathManager.h"
#include "zest/app/ZestAppBase.h"
#include "zest/display/DDImage.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{
namespace
{

std::shared_ptr<ResourceManager>& global_cache()
{
    static std::shared_ptr<ResourceManager> cache;
    return cache;
}

} // namespace

ResourceManager* ResourceManager::instance()
{
    if (!global_cache())
        global_cache() = std::make_shared<ResourceManager>();
    return global_cache().get();
}

std::shared_ptr<ResourceManager> ResourceManager::instance_ptr()
{
    instance();
    return global_cache();
}

void ResourceManager::set_instance(const std::shared_ptr<ResourceManager>& cache)
{
    global_cache() = cache;
}

Zest::Image* ResourceManager::get_image(const std::string& group, const std::string& path)
{
    if (path.empty())
        return nullptr;
    // The process's application reads the files; none exists before it is built or after it is gone.
    Zest::ZestAppBase* app = Zest::gApp;
    if (!app)
        return nullptr;
    const auto found_group = images_.find(group);
    if (found_group != images_.end())
    {
        const auto found = found_group->second.find(path);
        if (found != found_group->second.end())
            return found->second.get();
    }
    const std::string resolved = lumo::PathManager::instance().resolve_data_path(path, lumo::skin_language());
    std::shared_ptr<Zest::Image> image(app->GetImage(resolved, true));
    if (!image && resolved != path)
        image.reset(app->GetImage(path, true));
    if (!image)
        return nullptr;
    images_[group][path] = image;
    return image.get();
}

void ResourceManager::unload_group(const std::string& group)
{
    images_.erase(group);
}

void ResourceManager::clear()
{
    images_.clear();
}

} // namespace tavok::sunvale
