#pragma once

#include <chrono>
#include <string>

namespace Zest
{

class ZestAppBase;

// The developer keys and the tools behind them: screenshots, the image dump, video statistics,
// the tick profiler, single steps, the 3D switch and the reload of tweakable constants. They
// answer only while the application's developer switch is on.
class DeveloperTools
{
public:
    explicit DeveloperTools(ZestAppBase& app) : app_(app) {}

    // True when the key was consumed.
    bool KeyDown(int key);
    // Writes the next numbered screenshot; its path, or empty when nothing was written.
    std::string TakeScreenshot();
    // Writes every loaded image with an HTML page listing them into the "_dump" folder.
    void DumpImages();
    void ShowVideoStats();

    void StartPerfTiming();
    void StopPerfTiming();
    bool IsPerfTimingEnabled() const { return perfEnabled_; }
    std::string GetPerfResults() const;

    // The number after the largest "image<N>.png" in the folder (1 when there is none).
    static int NextScreenshotNumber(const std::string& folder);

private:
    int ShowBox(const std::string& text, const std::string& title);

    ZestAppBase& app_;
    bool perfEnabled_ = false;
    std::chrono::steady_clock::time_point perfStart_;
    double perfTotalMs_ = 0;
};

} // namespace Zest
