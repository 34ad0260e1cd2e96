#pragma once

#include <atomic>
#include <cstdint>

namespace Zest
{

class DDImage;
class Image;
class MemoryImage;

// One entry of the application's shared-image table: the image (owned by the table) and the
// number of handles on it. Handles are copied and dropped on the main and the loading thread.
struct SharedImage
{
    DDImage* mImage = nullptr;
    std::atomic<int32_t> mRefCount{0};
    // Raised when the last handle goes, so that the table purges the entry at its next update.
    std::atomic<bool>* mPurgeFlag = nullptr;
};

// A counted reference to a shared image, or an image of its own that is not shared. Releasing
// the last reference to a shared image asks the application to purge it at its next update.
class SharedImageHandle
{
public:
    SharedImageHandle() = default;
    explicit SharedImageHandle(SharedImage* shared);
    SharedImageHandle(const SharedImageHandle& other);
    ~SharedImageHandle();
    SharedImageHandle& operator=(const SharedImageHandle& other);
    SharedImageHandle& operator=(SharedImage* shared);
    SharedImageHandle& operator=(MemoryImage* unshared);

    void Release();
    MemoryImage* GetMemoryImage() const;
    DDImage* GetDDImage() const;
    operator Image*() const;

    SharedImage* mSharedImage = nullptr;
    MemoryImage* mUnsharedImage = nullptr;
    bool mOwnsUnshared = false;
};

} // namespace Zest
