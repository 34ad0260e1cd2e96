#include "zest/font/FontHost.h"

#include "zest/app/ZestAppBase.h"

namespace Zest
{

SharedImageHandle AppFontHost::GetSharedImage(const std::string& path, bool* isNew)
{
    return mApp.GetSharedImage(path, "", isNew);
}

void AppFontHost::ShowFatalError(const std::string& text)
{
    mApp.ShowFatalError(text);
}

MemoryImage* AppFontHost::CopyImage(Image* image)
{
    return mApp.CopyImage(image);
}

ImageHost* AppFontHost::GetImageHost()
{
    return &mApp;
}

} // namespace Zest
