#include "HeadlessApp.h"

#include "platform/settings/MemorySettingsStore.h"
#include "platform/shell/UrlOpener.h"
#include "platform/window/FakeWindowSystem.h"

namespace datacheck
{

namespace
{

Zest::AppServices FakeServices(const std::string& folder)
{
    Zest::AppServices services;
    services.windows = std::make_unique<platform::FakeWindowSystem>();
    services.settings = std::make_unique<platform::MemorySettingsStore>();
    services.urls = std::make_unique<platform::FakeUrlOpener>();
    services.lockFolder = folder;
    return services;
}

} // namespace

HeadlessApp::HeadlessApp(const std::string& folder) : ZestAppBase(FakeServices(folder))
{
    // Another check running at the same time is no reason to stop.
    singleInstance = false;
    // The process's own arguments are the checker's, not the application's.
    commandLineParsed = true;
    // Sounds load into the checker's own silent device.
    noSound = true;
}

} // namespace datacheck
