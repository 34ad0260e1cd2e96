#include "zest/display/DisplayHost.h"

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

} // namespace Zest
