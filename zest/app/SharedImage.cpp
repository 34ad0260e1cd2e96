/*
 * Counts the handles on a shared-image entry and carries a private image in the same handle type.
 * A constructor or assignment that takes an entry adds one to its count, and Release gives that
 * one back. The handle that brings the count to zero raises the entry's purge flag and deletes
 * nothing itself. GetMemoryImage prefers the private image to the shared one.
 */
#include "zest/app/SharedImage.h"

#include "zest/display/DDImage.h"

namespace Zest
{

SharedImageHandle::SharedImageHandle(SharedImage* shared) : mSharedImage(shared)
{
    if (mSharedImage)
        ++mSharedImage->mRefCount;
}

SharedImageHandle::SharedImageHandle(const SharedImageHandle& other)
    : mSharedImage(other.mSharedImage), mUnsharedImage(other.mUnsharedImage)
{
    if (mSharedImage)
        ++mSharedImage->mRefCount;
}

SharedImageHandle::~SharedImageHandle()
{
    Release();
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other)
{
    // Self-assignment has to leave early: Release would drop the count, perhaps to zero, and clear
    // the very pointer that is about to be copied.
    if (this == &other)
        return *this;
    Release();
    mSharedImage = other.mSharedImage;
    if (mSharedImage)
        ++mSharedImage->mRefCount;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(SharedImage* shared)
{
    Release();
    mSharedImage = shared;
    if (mSharedImage)
        ++mSharedImage->mRefCount;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(MemoryImage* unshared)
{
    Release();
    mUnsharedImage = unshared;
    return *this;
}

void SharedImageHandle::Release()
{
    if (mOwnsUnshared && mUnsharedImage)
        delete mUnsharedImage;
    mUnsharedImage = nullptr;
    if (mSharedImage)
    {
        // The decrement and its result are one atomic step, so when two threads release the last
        // two handles together just one of them sees zero.
        if (--mSharedImage->mRefCount == 0 && mSharedImage->mPurgeFlag)
            *mSharedImage->mPurgeFlag = true;
        mSharedImage = nullptr;
    }
}

MemoryImage* SharedImageHandle::GetMemoryImage() const
{
    return mUnsharedImage ? mUnsharedImage : GetDDImage();
}

DDImage* SharedImageHandle::GetDDImage() const
{
    return mSharedImage ? mSharedImage->mImage : nullptr;
}

SharedImageHandle::operator Image*() const
{
    return GetMemoryImage();
}

} // namespace Zest
