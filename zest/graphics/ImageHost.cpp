/*
 * Keeps the set of living memory images and answers their questions about display, textures and 3D
 * as a program without a display would. Access to the set goes through one lock, and the free
 * functions choose between an installed host and a built-in one.
 */
#include "zest/graphics/ImageHost.h"

#include <atomic>

namespace Zest
{

namespace
{

std::atomic<ImageHost*> gInstalledHost{nullptr};

} // namespace

ImageHost::ImageHost()
{
    for (size_t i = 0; i < AddSaturationTable.size(); ++i)
        AddSaturationTable[i] = static_cast<uint8_t>(i < 256 ? i : 255);
    mDefaultDisplay.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
}

void ImageHost::AddMemoryImage(MemoryImage* image)
{
    std::lock_guard lock(mImageSetLock);
    mMemoryImages.insert(image);
}

void ImageHost::RemoveMemoryImage(MemoryImage* image)
{
    {
        std::lock_guard lock(mImageSetLock);
        mMemoryImages.erase(image);
    }
    // Called after the lock taken above is released, because an override may run code of its own.
    DeleteImageTexture(image);
}

void ImageHost::DeleteImageTexture(MemoryImage*) {}

void ImageHost::ForgetLinkedImage(Image*) {}

bool ImageHost::Is3DAccelerated() const
{
    return false;
}

const NativeDisplay& ImageHost::GetNativeDisplay() const
{
    return mDefaultDisplay;
}

bool ImageHost::ReadTextureBits(MemoryImage*, uint32_t*)
{
    return false;
}

// f must not destroy the image it is given: erasing the current element would break the walk,
// while inserting or erasing others leaves the iterator valid.
void ImageHost::ForEachMemoryImage(const std::function<void(MemoryImage&)>& f)
{
    std::lock_guard lock(mImageSetLock);
    for (MemoryImage* image : mMemoryImages)
        f(*image);
}

size_t ImageHost::GetMemoryImageCount()
{
    std::lock_guard lock(mImageSetLock);
    return mMemoryImages.size();
}

bool ImageHost::HasMemoryImage(MemoryImage* image)
{
    std::lock_guard lock(mImageSetLock);
    return mMemoryImages.count(image) != 0;
}

ImageHost& GetImageHost()
{
    if (ImageHost* host = gInstalledHost.load())
        return *host;
    static ImageHost defaultHost;
    return defaultHost;
}

void SetImageHost(ImageHost* host)
{
    gInstalledHost.store(host);
}

} // namespace Zest
