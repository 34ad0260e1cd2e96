#pragma once

#include <map>
#include <string>
#include <vector>

namespace datacheck
{

// One resource a manifest declares, as the resource manager would store it.
struct ManifestRecord
{
    std::string kind; // "Image", "Sound" or "Font"
    std::string id;
    std::string path; // default path applied, or as written when it begins with "!"
    std::string group;
    std::map<std::string, std::string> attributes;
    std::string file;
    int line = 0;
};

// Reads resource manifests with the program's XML reader, by the rules the resource manager
// applies: the ResourceManifest element, Resources groups with an id, empty Image, Sound, Font
// and SetDefaults elements, defaults that carry over into later files, ids unique per kind.
// Faults are collected as "file: line N: what", so one run names them all.
class ManifestReader
{
public:
    // Reads one manifest; records and groups add to those of earlier files.
    void Read(const std::string& displayName, const std::string& path);

    const std::vector<ManifestRecord>& Records() const { return records_; }
    // Group id -> the indices of its records in declaration order.
    const std::map<std::string, std::vector<size_t>>& Groups() const { return groups_; }
    const std::vector<std::string>& Faults() const { return faults_; }
    // Group id -> where a <Resources> element first named it ("file: line N"), records or not.
    const std::map<std::string, std::string>& DeclaredGroups() const { return declared_; }

private:
    void Fault(const std::string& file, int line, const std::string& message);
    void Declare(ManifestRecord record);

    std::string defaultPath_;
    std::string idPrefix_;
    std::vector<ManifestRecord> records_;
    std::map<std::string, std::vector<size_t>> groups_;
    std::map<std::string, std::string> declared_;
    std::vector<std::string> faults_;
};

} // namespace datacheck
