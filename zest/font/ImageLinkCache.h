#pragma once

#include "zest/graphics/Rect.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Zest
{

class DDImage;
class Image;

// Resolves image links: a ".ilnk" file beside an image names a rectangle of a larger texture.
// The texture is loaded once and lives while any view of it does.
class ImageLinkCache
{
public:
    struct Link
    {
        Rect mRect;
        std::string mTexture;
    };
    // Loads a texture file into a new image, or null.
    using TextureLoader = std::function<DDImage*(const std::string& path, bool commitBits)>;
    using Warning = std::function<void(const std::string& text)>;

    ImageLinkCache(TextureLoader loader, Warning warning);
    ~ImageLinkCache();
    ImageLinkCache(const ImageLinkCache&) = delete;
    ImageLinkCache& operator=(const ImageLinkCache&) = delete;

    // A new view the caller owns, or null when there is no usable link for the image path.
    DDImage* GetImage(const std::string& path, bool commitBits);
    // Gives back one use of a texture; other images are ignored.
    void ReleaseImage(Image* texture);

    // Reads the text of a link file (at most its first 1,024 bytes).
    static Link ParseLink(const char* bytes, size_t size);

private:
    // Whether the link file may exist: in an archive, or in a folder on disk.
    bool MayExist(const std::string& folder, const std::string& linkPath);

    struct Texture
    {
        std::string mPath;
        std::unique_ptr<DDImage> mImage;
        int mUses = 0;
    };

    TextureLoader mLoader;
    Warning mWarning;
    // Views are made and dropped on the loading thread and the main thread alike.
    std::mutex mMutex;
    std::map<std::string, Texture> mTextures;
    std::map<Image*, std::string> mUses;
    std::map<std::string, Link> mLinks;
    // Most images have no link, and a disk search for each lists folders: whether a folder is on
    // disk is asked once.
    std::map<std::string, bool> mFolderOnDisk;
};

} // namespace Zest
