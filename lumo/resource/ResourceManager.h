#pragma once

#include "zest/resource/ResourceManager.h"

#include <atomic>
#include <string>
#include <vector>

namespace tavok::lumo
{

// The engine's resource manager, installed in place of the framework's. It loads a group one
// resource per call, so that a loading screen's worker thread loads while the screen shows the
// two counters, and it takes an image, sound or font from the language's own data folder when
// a file exists there.
class ResourceManager : public Zest::ResourceManager
{
public:
    explicit ResourceManager(Zest::ZestAppBase* app);
    ~ResourceManager() override;

    // The language whose data folder is searched first; set before any group loads.
    void set_language(const std::string& language) { language_ = language; }
    const std::string& language() const { return language_; }

    // The file the loader opens for a resource path: the language's own variant when one exists.
    static std::string loaded_file(const std::string& path, const std::string& language);

    // Begins loading the group and returns how many resources it has.
    int start_loading(const std::string& group);
    // Loads the next resource of the group; false (and the group marked loaded) at its end.
    // Throws std::runtime_error "Can't load resources" with the error when a resource fails.
    bool load_next();

    // Read by the main thread while the loading thread counts.
    int loaded_count() const { return loaded_.load(std::memory_order_acquire); }
    int total_count() const { return total_.load(std::memory_order_acquire); }
    // loaded / total; a group without resources counts as done.
    float loaded_fraction() const;

protected:
    bool LoadImageRecord(ImageRes* res) override;
    bool LoadFontRecord(FontRes* res) override;
    bool LoadSoundRecord(SoundRes* res) override;

private:
    // Replaces the record's path by its language-local variant when that file exists.
    void use_language_file(BaseRes& res);

    std::string language_;
    std::string group_;
    std::atomic<int> total_{0};
    std::atomic<int> loaded_{0};
};

// The picture files of the groups' image records and image fonts as the loader opens them, from
// the manifests the manager has read, so that they can be decoded ahead on another thread.
std::vector<std::string> group_picture_files(const Zest::ResourceManager& resources,
                                             const std::vector<std::string>& groups,
                                             const std::string& language);

// Replaces the application's framework manager by the engine's, before any manifest is read.
ResourceManager& install_resource_manager(Zest::ZestAppBase& app);

} // namespace tavok::lumo
