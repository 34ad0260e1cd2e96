/*
 * Loads a resource group one item per call and swaps in a language's own files. start_loading
 * comes first, then load_next until it returns false; both publish progress in two atomics that
 * another thread may read. The record overrides change a path just before the framework loads it,
 * and group_picture_files predicts those paths through the same loaded_file, so the two must keep
 * to one rule.
 */
#include "lumo/resource/ResourceManager.h"

#include "lumo/resource/LanguageFiles.h"
#include "tavok/error/ReportThrow.h"
#include "tavok/error/SourceLocation.h"
#include "tavok/fs/PathManager.h"
#include "zest/app/ZestAppBase.h"
#include "zest/font/FontData.h"
#include "zest/font/FontHost.h"
#include "zest/graphics/ImageHost.h"
#include "zest/util/CriticalSectionLock.h"

namespace tavok::lumo
{

ResourceManager::ResourceManager(Zest::ZestAppBase* app) : Zest::ResourceManager(app) {}

ResourceManager::~ResourceManager() = default;

int ResourceManager::start_loading(const std::string& group)
{
    BeginGroupLoad(group);
    group_ = group;
    // Reset before the new total is published, so a reader that sees the new total cannot pair it
    // with the previous group's count.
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
    // LoadNextResource returns false both at the end and on failure; only this test tells them
    // apart. A failed group is not marked loaded.
    if (HadError())
        throw_runtime_error(SourceLocation::here(), ("Can't load resources" + GetErrorText()).c_str());
    MarkGroupLoaded(group_);
    loaded_.store(total_count(), std::memory_order_release);
    return false;
}

// The total is read once, so the value tested is the one divided by: 3 of 12 gives 0.25.
float ResourceManager::loaded_fraction() const
{
    const int total = total_count();
    if (total <= 0)
        return 1.0f;
    return static_cast<float>(loaded_count()) / static_cast<float>(total);
}

std::string ResourceManager::loaded_file(const std::string& path, const std::string& language)
{
    // With neither a language nor a data root the path is returned without any search.
    if (language.empty() && data_root().empty())
        return path;
    std::string variant = language_local_file(path, language);
    return variant.empty() ? path : variant;
}

void ResourceManager::use_language_file(BaseRes& res)
{
    std::string variant = loaded_file(res.mPath, language_);
    if (variant == res.mPath)
        return;
    // The file search is done before locking, so the lock is held only while the path changes.
    Zest::CriticalSectionLock lock(mLock);
    res.mPath = std::move(variant);
}

namespace
{

// Notes the pictures a font descriptor names instead of loading them; the parse ends at the
// first, which is all a font of one layer has, and any fault is for the font's own load to report.
class PictureNamesFontHost : public Zest::FontHost
{
public:
    Zest::SharedImageHandle GetSharedImage(const std::string& path, bool*) override
    {
        paths.push_back(path);
        return {};
    }
    void ShowFatalError(const std::string&) override {}
    void Warn(const std::string&) override {}
    Zest::MemoryImage* CopyImage(Zest::Image*) override { return nullptr; }
    Zest::ImageHost* GetImageHost() override { return &Zest::GetImageHost(); }

    std::vector<std::string> paths;
};

std::vector<std::string> font_picture_files(const std::string& descriptor)
{
    PictureNamesFontHost names;
    Zest::FontData font;
    // The result is ignored: only the names collected before the parse stopped matter.
    font.Load(&names, descriptor);
    return names.paths;
}

} // namespace

// Duplicates are kept. A font's descriptor is looked up in the language's folder, but the pictures
// it names are taken as written.
std::vector<std::string> group_picture_files(const Zest::ResourceManager& resources,
                                             const std::vector<std::string>& groups,
                                             const std::string& language)
{
    std::vector<std::string> files;
    for (const std::string& group : groups)
    {
        for (const std::string& path : resources.GetImageFiles(group))
            files.push_back(ResourceManager::loaded_file(path, language));
        for (const std::string& descriptor : resources.GetFontDescriptorFiles(group))
            for (std::string& picture :
                 font_picture_files(ResourceManager::loaded_file(descriptor, language)))
                files.push_back(std::move(picture));
    }
    return files;
}

ResourceManager& install_resource_manager(Zest::ZestAppBase& app)
{
    auto manager = std::make_unique<ResourceManager>(&app);
    ResourceManager& installed = *manager;
    // The move hands over ownership without moving the object, so the reference stays valid while
    // the application keeps this manager.
    app.resourceManager = std::move(manager);
    return installed;
}

// The path must be swapped before the framework's loader reads it; fonts and sounds follow the
// same order.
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
