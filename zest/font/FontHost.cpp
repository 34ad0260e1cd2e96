/*
 * Forwards what fonts ask for to the application object, which also serves as the image host; only
 * warnings are changed on the way, gaining a newline and becoming wide text.
 */
#include "zest/font/FontHost.h"

#include "zest/app/ZestAppBase.h"
#include "zest/util/StringUtil.h"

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

void AppFontHost::Warn(const std::string& text)
{
    mApp.OutputDebug(StringToWString(text + "\n"));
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
