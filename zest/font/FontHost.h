#pragma once

#include "zest/app/SharedImage.h"

#include <string>

namespace Zest
{

class Image;
class ImageHost;
class MemoryImage;
class ZestAppBase;

// What fonts need of the application: shared pictures, error boxes, image copies and the host
// new pictures register with. Tests hand in their own.
class FontHost
{
public:
    virtual ~FontHost() = default;
    // isNew tells whether this request loaded the picture.
    virtual SharedImageHandle GetSharedImage(const std::string& path, bool* isNew) = 0;
    virtual void ShowFatalError(const std::string& text) = 0;
    // A note for the log; the program goes on.
    virtual void Warn(const std::string& text) = 0;
    // A copy the caller owns; null when it cannot be made.
    virtual MemoryImage* CopyImage(Image* image) = 0;
    virtual ImageHost* GetImageHost() = 0;
};

// The application object as a font host.
class AppFontHost : public FontHost
{
public:
    explicit AppFontHost(ZestAppBase& app) : mApp(app) {}
    SharedImageHandle GetSharedImage(const std::string& path, bool* isNew) override;
    void ShowFatalError(const std::string& text) override;
    void Warn(const std::string& text) override;
    MemoryImage* CopyImage(Image* image) override;
    ImageHost* GetImageHost() override;

private:
    ZestAppBase& mApp;
};

} // namespace Zest
