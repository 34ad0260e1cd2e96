/*
 * Loads each picture a font asks for once, keeps it in a map by its path and hands out handles to
 * the kept entry. The host owns both the entries and their images, so it has to outlive the
 * handles that point into it.
 */
#include "FileFontHost.h"

#include "zest/display/DDImage.h"
#include "zest/graphics/ImageHost.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/ImageLib.h"

namespace datacheck
{

FileFontHost::~FileFontHost()
{
    // The map's smart pointers free the entries; the image inside each was made with a plain new
    // and is deleted here first.
    for (auto& [path, entry] : entries_)
        delete entry->mImage;
}

Zest::SharedImageHandle FileFontHost::GetSharedImage(const std::string& path, bool* isNew)
{
    auto it = entries_.find(path);
    if (it == entries_.end())
    {
        // A failed load leaves isNew untouched and stores nothing, so the next request for the
        // path tries the file again.
        const std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(path, true);
        if (!picture)
            return {};
        auto entry = std::make_unique<Zest::SharedImage>();
        entry->mImage = new Zest::DDImage();
        entry->mImage->SetBits(picture->GetBits(), picture->GetWidth(), picture->GetHeight());
        entry->mImage->mFilePath = path;
        it = entries_.emplace(path, std::move(entry)).first;
    }
    *isNew = it->second->mRefCount == 0;
    return Zest::SharedImageHandle(it->second.get());
}

Zest::MemoryImage* FileFontHost::CopyImage(Zest::Image* image)
{
    // The cast is unchecked: the image passed in must really be a MemoryImage.
    return new Zest::MemoryImage(*static_cast<Zest::MemoryImage*>(image));
}

Zest::ImageHost* FileFontHost::GetImageHost()
{
    return &Zest::GetImageHost();
}

} // namespace datacheck
