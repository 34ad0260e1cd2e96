/*
 * Answers image queries from the attached display; with none attached it falls back to the base
 * host's format, reports no acceleration, drops texture deletions and returns false for texture
 * reads.
 */
#include "zest/display/DisplayHost.h"

#include "zest/d3d/D3DInterface.h"
#include "zest/display/DDInterface.h"

namespace Zest
{

const NativeDisplay& DisplayHost::GetNativeDisplay() const
{
    return mDisplay ? *mDisplay : ImageHost::GetNativeDisplay();
}

bool DisplayHost::Is3DAccelerated() const
{
    return mDisplay && mDisplay->mIs3D;
}

void DisplayHost::DeleteImageTexture(MemoryImage* image)
{
    if (mDisplay)
        mDisplay->RemoveImageTexture(image);
}

bool DisplayHost::ReadTextureBits(MemoryImage* image, uint32_t* bits)
{
    return mDisplay && mDisplay->mD3DInterface->ReadBackTexture(image, bits);
}

} // namespace Zest
