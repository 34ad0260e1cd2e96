#pragma once

#include "zest/graphics/NativeDisplay.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

namespace Zest
{

class Image;
class MemoryImage;

// What images need of the application that owns them: the image set, the display format,
// the 3D state and the additive saturation table. The application object derives from it;
// on its own it serves programs and tests that have no display (a 32-bit format, no 3D).
class ImageHost
{
public:
    ImageHost();
    virtual ~ImageHost() = default;
    ImageHost(const ImageHost&) = delete;
    ImageHost& operator=(const ImageHost&) = delete;

    virtual void AddMemoryImage(MemoryImage* image);
    // Removes the image from the set, then drops its texture.
    virtual void RemoveMemoryImage(MemoryImage* image);
    virtual void DeleteImageTexture(MemoryImage* image);
    // Gives back a sub-image's use of its parent.
    virtual void ForgetLinkedImage(Image* parent);
    virtual bool Is3DAccelerated() const;
    // The pixel format native alpha data is built for.
    virtual const NativeDisplay& GetNativeDisplay() const;
    // Reads an image's texture back into bits; false when it has none.
    virtual bool ReadTextureBits(MemoryImage* image, uint32_t* bits);

    // Calls f on every registered image, under the image-set lock; f may create and destroy
    // images of its own.
    void ForEachMemoryImage(const std::function<void(MemoryImage&)>& f);
    size_t GetMemoryImageCount();
    bool HasMemoryImage(MemoryImage* image);

    // Entry i = i below 256 and 255 from 256 to 511: additive channel sums saturate through it.
    std::array<uint8_t, 512> AddSaturationTable;

protected:
    // Taken again by the owner: a walk of the set may copy an image, which registers itself.
    std::recursive_mutex mImageSetLock;
    std::set<MemoryImage*> mMemoryImages;

private:
    NativeDisplay mDefaultDisplay;
};

// The process's application object as images see it: the installed host, or a default one.
ImageHost& GetImageHost();
// Installs the application object (null restores the default); the caller keeps it alive.
void SetImageHost(ImageHost* host);

} // namespace Zest
