#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zest
{

// Builds a pak archive from files on disk: the files to pack are gathered first, then written
// in one go, header, directory and data, every byte scrambled.
class PakWriter
{
public:
    // Adds one file under the entry name ("/" or "\" between folders; at most 255 bytes).
    bool AddFile(const std::string& diskPath, const std::string& entryName, std::string* error);
    // Adds every file below root/sub (sub may be empty or name a single file), each named by
    // its path relative to root, folders and names in sorted order.
    bool AddTree(const std::string& root, const std::string& sub, std::string* error);
    // Writes the archive through a temporary file renamed over the target, so a failed build
    // leaves no half-written archive behind.
    bool Write(const std::string& archivePath, std::string* error) const;

    size_t Count() const { return files_.size(); }

private:
    struct File
    {
        std::string diskPath;
        std::string entryName; // with "\" between folders, as archives store it
        uint64_t fileTime = 0;
        uint32_t size = 0;
    };

    bool AddFolder(const std::string& root, const std::string& relative, std::string* error);

    std::vector<File> files_;
};

} // namespace Zest
