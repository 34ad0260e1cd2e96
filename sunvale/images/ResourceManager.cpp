/*
 * Caches images and fonts in two-level tables, by group and then by path, behind one replaceable
 * global instance. A request looks in the table first, then tries the path resolved for the skin's
 * language, then the path as given, and stores only what loaded. The raw pointers returned do not
 * own anything: the tables keep the objects alive until their group is unloaded or the cache is
 * cleared.
 */
#include "sunvale/images/ResourceManager.h"

#include "lumo/skin/SkinGlobals.h"
#include "tavok/fs/PathManager.h"
#include "tavok/log/LogChannel.h"
#include "zest/app/ZestAppBase.h"
#include "zest/display/DDImage.h"
#include "zest/font/FontData.h"
#include "zest/font/FontHost.h"
#include "zest/font/ImageFont.h"
#include "zest/graphics/Image.h"
#include "zest/pak/PakAccess.h"

namespace tavok::sunvale
{
namespace
{

std::shared_ptr<ResourceManager>& global_cache()
{
    static std::shared_ptr<ResourceManager> cache;
    return cache;
}

// Looks up with find rather than operator[], so that asking for an unknown group or path adds no
// empty entry.
template <class T>
T* find_entry(const std::map<std::string, std::map<std::string, std::shared_ptr<T>>>& table,
              const std::string& group, const std::string& path)
{
    const auto found_group = table.find(group);
    if (found_group == table.end())
        return nullptr;
    const auto found = found_group->second.find(path);
    return found == found_group->second.end() ? nullptr : found->second.get();
}

std::string resolved_data_path(const std::string& path)
{
    return lumo::PathManager::instance().resolve_data_path(path, lumo::skin_language());
}

// A font with the host it reads its pictures through, which must live as long as the font.
struct HostedFont
{
    HostedFont(Zest::ZestAppBase& app, const std::string& file)
        : host(std::make_unique<Zest::AppFontHost>(app)), font(host.get(), file)
    {
    }

    // Declared before the font, so it is built first, when the font's constructor needs it, and
    // destroyed last.
    std::unique_ptr<Zest::AppFontHost> host;
    Zest::ImageFont font;
};

} // namespace

ResourceManager* ResourceManager::instance()
{
    if (!global_cache())
        global_cache() = std::make_shared<ResourceManager>();
    return global_cache().get();
}

std::shared_ptr<ResourceManager> ResourceManager::instance_ptr()
{
    // Called for its effect: it creates the cache if there is none, so the pointer returned is not
    // empty.
    instance();
    return global_cache();
}

void ResourceManager::set_instance(const std::shared_ptr<ResourceManager>& cache)
{
    // An empty pointer is allowed: the next instance() call then makes a fresh cache.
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
    // The key is the path as asked for, not the resolved one, so an entry is still returned after
    // a change of skin language until it is unloaded.
    if (Zest::Image* cached = find_entry(images_, group, path))
        return cached;
    const std::string resolved = resolved_data_path(path);
    std::shared_ptr<Zest::Image> image(app->GetImage(resolved, true));
    // The second try is skipped when resolving changed nothing, since it would only repeat the
    // failed read.
    if (!image && resolved != path)
        image.reset(app->GetImage(path, true));
    // A failure is not stored, so the next request tries the files again.
    if (!image)
        return nullptr;
    images_[group][path] = image;
    return image.get();
}

Zest::ImageFont* ResourceManager::get_font(const std::string& group, const std::string& path)
{
    if (path.empty())
        return nullptr;
    Zest::ZestAppBase* app = Zest::gApp;
    if (!app)
        return nullptr;
    if (Zest::ImageFont* cached = find_entry(fonts_, group, path))
        return cached;
    const std::string resolved = resolved_data_path(path);
    // Unlike for images, the choice is made by whether the file exists: a resolved font that
    // exists but cannot be read does not fall back to the plain path.
    const std::string& file = Zest::PakFileExists(resolved) ? resolved : path;
    auto hosted = std::make_shared<HostedFont>(*app, file);
    // The font object exists even when its file could not be read, so success has to be judged by
    // its data.
    if (!hosted->font.mData || !hosted->font.mData->mLoaded)
    {
        default_error_log.line_named("resources") << "font \"" << file << "\" cannot be read";
        return nullptr;
    }
    // Points at the font but shares ownership of the whole HostedFont, so the table entry keeps
    // the host alive too.
    std::shared_ptr<Zest::ImageFont> font(hosted, &hosted->font);
    fonts_[group][path] = font;
    return font.get();
}

void ResourceManager::unload_group(const std::string& group)
{
    // The same path under another group has its own entry and stays. Pointers obtained from this
    // group must be dropped before the call.
    images_.erase(group);
    fonts_.erase(group);
}

void ResourceManager::clear()
{
    images_.clear();
    fonts_.clear();
}

} // namespace tavok::sunvale
