#pragma once

#include <string>

namespace Zest
{

// Which demo this run records or plays.
struct DemoChoice
{
    bool recording = false;
    bool playing = false;
    std::string fileName;
};

// The command-line switches that choose a demo, and the rotation of numbered demos: prefix +
// number + ".dmo", all in one folder (the application-data folder), so that numbered recordings
// are found again by the scan.
class DemoSelection
{
public:
    DemoSelection(std::string prefix, std::string folder)
        : prefix_(std::move(prefix)), folder_(std::move(folder))
    {
    }

    // A path that is not to be placed in the folder: "/..." here, or a drive or UNC form.
    static bool IsAbsolute(const std::string& name);

    // Applies one switch ("-play", "-record", "-demofile", "-recnum", "-playnum"); false when the
    // name is none of them. The last of them decides between recording and playing.
    bool Apply(const std::string& name, const std::string& value, DemoChoice& choice) const;

    // The largest number among the numbered demos of the folder, 0 when there is none. With
    // deleteOldest and at least `count` of them, the file of the smallest number is deleted.
    int ScanNumberedDemos(int count, bool deleteOldest) const;

    // The numbered demo's path in the folder.
    std::string NumberedName(int number) const;

private:
    std::string InFolder(const std::string& name) const;

    std::string prefix_;
    std::string folder_;
};

} // namespace Zest
