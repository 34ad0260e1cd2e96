#pragma once

#include "HeadlessPlatform.h"
#include "zest/app/ZestAppBase.h"

#include <string>
#include <vector>

namespace datacheck
{

// An application with nothing on screen or speaker: fake windows, display device, settings and
// message boxes. The platform fakes come first so that they outlive what the application made
// of them.
class HeadlessApp : private HeadlessPlatform, public Zest::ZestAppBase
{
public:
    // The lock file goes into the folder.
    explicit HeadlessApp(const std::string& folder);

    // The current folder is the caller's to choose.
    bool ChangeDirectoryHook(const std::string&) override { return true; }
    void ShowFatalError(const std::string& text) override { fatalErrors.push_back(text); }

    std::vector<std::string> fatalErrors;
};

} // namespace datacheck
