#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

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

// The textures of all a3d animations of the process, shared by key (the folder followed by the
// name without its extension) and counted by user, so that an image goes with its last user.
// Used from one thread at a time.
class TextureCache
{
public:
    // What a texture the skin cannot find does: logged (0), shown in a message box (1), or, for
    // any other mode, remembered as missing without a word.
    static constexpr int report_in_log = 0;
    static constexpr int report_in_message_box = 1;

    // The process's cache.
    static TextureCache& instance();

    // Counts a user of the texture and returns its image, loading it through the skin the
    // first time; empty for an empty name or a texture that cannot be found.
    std::shared_ptr<Zest::Image> get_texture(const std::string& name, const std::string& folder, Skin* skin,
                                             int error_mode);
    // One more user of a texture already cached; nothing for one that is not.
    void retain_texture(const std::string& name, const std::string& folder);
    // One user less; the last one drops the image.
    void release_texture(const std::string& name, const std::string& folder);
    // The cached image without counting a user; empty when absent.
    std::shared_ptr<Zest::Image> find_texture(const std::string& name, const std::string& folder) const;

    // The users counted for a key, 0 when absent.
    int references(const std::string& key) const;
    size_t size() const { return entries_.size(); }

    // folder followed by the name without its last "." and what follows it.
    static std::string key_of(const std::string& name, const std::string& folder);

private:
    struct Entry
    {
        std::shared_ptr<Zest::Image> image;
        int32_t references = 0;
    };

    std::map<std::string, Entry> entries_;
};

} // namespace tavok::lumo::a3d
