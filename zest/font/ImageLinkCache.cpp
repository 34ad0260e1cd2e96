/*
 * Turns an image path into a view of a rectangle inside a shared texture. GetImage derives the
 * link path, parses the link once, resolves the texture it names, loads that texture at its first
 * use and counts each view against it. ReleaseImage gives one count back and destroys the texture
 * when the count reaches zero. One mutex guards the maps of links, textures, texture pointers and
 * folders, and the two texture maps gain and lose their entries together.
 */
#include "zest/font/ImageLinkCache.h"

#include "platform/files/FileSearch.h"
#include "zest/display/DDImage.h"
#include "zest/font/DataPath.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterfaceBase.h"

#include <cctype>
#include <climits>
#include <vector>

namespace Zest
{

namespace
{

constexpr size_t kMaxLinkBytes = 1024;

// Reads whitespace-separated decimal integers until one does not read.
std::vector<int> ReadInts(const std::string& text)
{
    // Reading stops at the first thing that is not a number, and the values before it are kept:
    // "1,2" gives just 1, because the comma does not read.
    std::vector<int> values;
    size_t i = 0;
    for (;;)
    {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return values;
        long long value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        {
            value = value * 10 + (text[i++] - '0');
            // Checked after each digit, so value cannot outgrow 64 bits however long the number
            // is; the oversized number itself is dropped.
            if (value > INT_MAX)
                return values;
        }
        values.push_back(static_cast<int>(negative ? -value : value));
    }
}

} // namespace

ImageLinkCache::ImageLinkCache(TextureLoader loader, Warning warning)
    : mLoader(std::move(loader)), mWarning(std::move(warning))
{
}

// Defined here, where DDImage is a complete type, as its unique_ptr needs for deletion.
ImageLinkCache::~ImageLinkCache() = default;

ImageLinkCache::Link ImageLinkCache::ParseLink(const char* bytes, size_t size)
{
    // Later lines win over earlier ones with the same key, and lines with other keys are ignored.
    // A rect line without exactly four numbers leaves the rectangle as it was.
    const std::string text(bytes, std::min(size, kMaxLinkBytes));
    Link link;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // LF and CR-LF files read the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("rect=", 0) == 0)
        {
            const std::vector<int> values = ReadInts(line.substr(5));
            if (values.size() == 4)
                link.mRect = Rect(values[0], values[1], values[2], values[3]);
        }
        else if (line.rfind("texture=", 0) == 0)
            link.mTexture = line.substr(8);
        if (last)
            break;
        start = end + 1;
    }
    return link;
}

bool ImageLinkCache::MayExist(const std::string& folder, const std::string& linkPath)
{
    if (PakInterfaceBase* pak = GetPakInterface(); pak && pak->IsInPak(linkPath))
        return true;
    // The disk is searched only when the folder is new to the map, so a folder created after that
    // answer is not noticed.
    const auto [it, added] = mFolderOnDisk.try_emplace(folder, true);
    if (added)
        it->second = folder.empty() || !platform::FindPathIgnoringCase(folder).empty();
    return it->second;
}

DDImage* ImageLinkCache::GetImage(const std::string& path, bool commitBits)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    // A dot before the last "/" belongs to a folder, not to an extension: cut there, the link
    // of an image named without extension would be looked for in another folder under another name.
    const size_t dot = path.rfind('.');
    // "images/pic.png" gives "images/pic.ilnk"; in "images/a.b/pic" the dot at 8 lies before the
    // slash at 10, so the result is "images/a.b/pic.ilnk".
    const std::string linkPath =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path
                                                                                 : path.substr(0, dot)) +
        ".ilnk";

    // Held through the load, so two threads cannot load the same texture twice. The mutex is not
    // recursive: neither the loader nor the warning may call back into this cache.
    std::lock_guard lock(mMutex);
    auto found = mLinks.find(linkPath);
    if (found == mLinks.end())
    {
        if (!MayExist(folder, linkPath) || !PakFileExists(linkPath))
            return nullptr;
        PakFilePtr file = PakFOpen(linkPath, "rb");
        if (!file)
            return nullptr;
        char bytes[kMaxLinkBytes];
        const size_t size = PakFRead(bytes, 1, sizeof(bytes), file.get());
        PakFClose(std::move(file));
        // Only a link that was read is remembered; a missing one is asked for again at the next
        // call.
        found = mLinks.emplace(linkPath, ParseLink(bytes, size)).first;
    }
    const Link& link = found->second;

    std::string texturePath;
    if (!DataPath::Resolve(folder, link.mTexture, &texturePath))
    {
        mWarning("Image link " + linkPath + ": texture \"" + link.mTexture +
                 "\" is missing or outside its folder");
        return nullptr;
    }
    auto texture = mTextures.find(texturePath);
    if (texture == mTextures.end())
    {
        // commitBits counts only for the call that loads the texture; later views take it as it
        // is.
        std::unique_ptr<DDImage> image(mLoader(texturePath, commitBits));
        if (!image)
            return nullptr;
        image->mFilePath = texturePath;
        Texture entry{texturePath, std::move(image), 0};
        texture = mTextures.emplace(texturePath, std::move(entry)).first;
        // ReleaseImage gets just a pointer, so this map leads it back to the path.
        mUses[texture->second.mImage.get()] = texturePath;
    }
    DDImage* atlas = texture->second.mImage.get();
    // The sums are taken in 64 bits, so an mX of 2147483647 with a width of 1 cannot wrap round
    // and pass.
    const Rect& r = link.mRect;
    // A view reaching outside its texture would draw from memory that is not the picture.
    if (r.mX < 0 || r.mY < 0 || r.mWidth < 0 || r.mHeight < 0 ||
        static_cast<long long>(r.mX) + r.mWidth > atlas->GetWidth() ||
        static_cast<long long>(r.mY) + r.mHeight > atlas->GetHeight())
    {
        mWarning("Image link " + linkPath + ": rectangle lies outside " + texturePath);
        // No uses here means this very call loaded the texture; without a view there would be no
        // release to drop it.
        if (texture->second.mUses == 0)
        {
            mUses.erase(atlas);
            mTextures.erase(texture);
        }
        return nullptr;
    }
    ++texture->second.mUses;
    auto* view = new DDImage();
    view->InitSubImage(atlas, r);
    return view;
}

void ImageLinkCache::ReleaseImage(Image* texture)
{
    // Declared outside the locked block, so the texture is destroyed after the mutex is free.
    std::unique_ptr<DDImage> doomed;
    {
        std::lock_guard lock(mMutex);
        const auto use = mUses.find(texture);
        // The key is the texture, not a view of it, so a view's own pointer is not found here.
        if (use == mUses.end())
            return;
        const auto entry = mTextures.find(use->second);
        if (--entry->second.mUses > 0)
            return;
        doomed = std::move(entry->second.mImage);
        mTextures.erase(entry);
        mUses.erase(use);
    }
}

} // namespace Zest
