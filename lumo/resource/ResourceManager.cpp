#include "lumo/resource/ResourceManager.h"

#include "lumo/resource/LanguageFiles.h"
#include "tavok/error/ReportThrow.h"
#include "tavok/error/SourceLocation.h"
#include "tavok/fs/PathManager.h"
#include "zest/app/ZestAppBase.h"
#include "zest/util/CriticalSectionLock.h"

namespace tavok::lumo
{

ResourceManager::ResourceManager(Zest::ZestAppBase* app) : Zest::ResourceManager(app) {}

ResourceManager::~ResourceManager() = default;

int ResourceManager::start_loading(const std::string& group)
{
    BeginGroupLoad(group);
    group_ = group;
    loaded_.store(0, std::memory_order_release);
    total_.store(GetNumResources(group), std::memory_order_release);
    return total_count();
}

bool ResourceManager::load_next()
{
    if (LoadNextResource())
    {
        // Resources loaded before count as they are passed.
        loaded_.store(GetNumLoadedResources(), std::memory_order_release);
        return true;
    }
    if (HadError())
        throw_runtime_error(SourceLocation::here(), ("Can't load resources" + GetErrorText()).c_str());
    MarkGroupLoaded(group_);
    loaded_.store(total_count(), std::memory_order_release);
    return false;
}

float ResourceManager::loaded_fraction() const
{
    const int total = total_count();
    if (total <= 0)
        return 1.0f;
    return static_cast<float>(loaded_count()) / static_cast<float>(total);
}

void ResourceManager::use_language_file(BaseRes& res)
{
    if (language_.empty() && data_root().empty())
        return;
    std::string variant = language_local_file(res.mPath, language_);
    if (variant.empty())
        return;
    Zest::CriticalSectionLock lock(mLock);
    res.mPath = std::move(variant);
}

ResourceManager& install_resource_manager(Zest::ZestAppBase& app)
{
    auto manager = std::make_unique<ResourceManager>(&app);
    ResourceManager& installed = *manager;
    app.resourceManager = std::move(manager);
    return installed;
}

bool ResourceManager::LoadImageRecord(ImageRes* res)
{
    use_language_file(*res);
    return Zest::ResourceManager::LoadImageRecord(res);
}

bool ResourceManager::LoadFontRecord(FontRes* res)
{
    use_language_file(*res);
    return Zest::ResourceManager::LoadFontRecord(res);
}

bool ResourceManager::LoadSoundRecord(SoundRes* res)
{
    use_language_file(*res);
    return Zest::ResourceManager::LoadSoundRecord(res);
}

} // namespace tavok::lumo
