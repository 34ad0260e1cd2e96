/*
 * Maps each texture key to an image and a user count, asking the skin when a key has no entry.
 * get_texture and retain_texture add a user; release_texture takes one off and erases the entry at
 * zero, so each user gained needs a release with the same name and folder. An image still held
 * elsewhere outlives its entry, as ownership is shared.
 */
#include "lumo/a3d/TextureCache.h"

#include "lumo/a3d/AnimationLog.h"
#include "lumo/skin/Skin.h"
#include "platform/shell/MessageBox.h"
#include "zest/app/MessageBoxCodes.h"
#include "zest/graphics/Image.h"

#include <ostream>

namespace tavok::lumo::a3d
{
TextureCache& TextureCache::instance()
{
    static TextureCache cache;
    return cache;
}

// Only name is searched for the dot: folder "a/" with "b.c.png" gives "a/b.c", while "b.png" and
// "b.jpg" share the key "a/b".
std::string TextureCache::key_of(const std::string& name, const std::string& folder)
{
    const size_t dot = name.rfind('.');
    return folder + (dot == std::string::npos ? name : name.substr(0, dot));
}

std::shared_ptr<Zest::Image> TextureCache::get_texture(const std::string& name, const std::string& folder,
                                                       Skin* skin, int error_mode)
{
    if (name.empty())
        return {};
    const std::string key = key_of(name, folder);
    if (const auto it = entries_.find(key); it != entries_.end())
    {
        ++it->second.references;
        return it->second.image;
    }
    std::shared_ptr<Zest::Image> image = skin ? skin->get_image(key, true) : nullptr;
    if (!image)
    {
        // The log and message box modes return before an entry is made, so the next call asks the
        // skin again.
        const std::string message = "File :" + key + " not found!";
        if (error_mode == report_in_log)
        {
            log_line(animation_log, message.c_str()) << std::endl;
            return {};
        }
        if (error_mode == report_in_message_box)
        {
            platform::message_box().show(
                Zest::MessageBoxCodes::Request(message, "Error", Zest::MessageBoxCodes::MB_OK));
            return {};
        }
    }
    // In other modes a missing texture is stored too, as a null image with one user, and later
    // calls return null without asking the skin.
    entries_[key] = Entry{image, 1};
    return image;
}

void TextureCache::retain_texture(const std::string& name, const std::string& folder)
{
    if (name.empty())
        return;
    if (const auto it = entries_.find(key_of(name, folder)); it != entries_.end())
        ++it->second.references;
}

void TextureCache::release_texture(const std::string& name, const std::string& folder)
{
    if (name.empty())
        return;
    const auto it = entries_.find(key_of(name, folder));
    if (it == entries_.end())
        return;
    if (--it->second.references <= 0)
        entries_.erase(it);
}

std::shared_ptr<Zest::Image> TextureCache::find_texture(const std::string& name,
                                                        const std::string& folder) const
{
    if (name.empty())
        return {};
    const auto it = entries_.find(key_of(name, folder));
    return it == entries_.end() ? nullptr : it->second.image;
}

int TextureCache::references(const std::string& key) const
{
    const auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.references;
}

} // namespace tavok::lumo::a3d
