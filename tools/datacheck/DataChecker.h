#pragma once

#include "ManifestReader.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace datacheck
{

// Checks a bundled data set the way the game reads it: every XML file through the XML reader,
// the manifests' records against the files they name (pictures through the image readers,
// sounds through the sound readers, font descriptors through the image-font loader, font
// references against the fonts declared before them), every manifest group loaded whole through
// the framework's resource manager on a headless application, the play lists, the authoring rules the
// readers rely on, every key the start-up screens read by name (texts, skin values, properties,
// groups, resources, files) and every picture and font the skin and the properties name, and,
// when asked, that the archives hold exactly the loose files.
class DataChecker
{
public:
    // root holds "data/" and "xml/" (and "main.pak" and "xml.pak" when archives are checked).
    DataChecker(std::string root, bool checkArchives);

    // Every fault found, each naming its file: empty when the set is sound.
    std::vector<std::string> Check();

private:
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    void Fault(const std::string& file, const std::string& message);

    void CheckXmlFile(const std::string& relative);
    void CheckLooseFile(const std::string& relative);
    std::string ReadLanguage();
    void CheckManifests(const std::string& language);
    void CheckImage(const ManifestRecord& record);
    // The size of the picture the image loader finds for a manifest path (without extension), as
    // the loose files' check decoded it; nullopt when no picture decodes there.
    std::optional<std::pair<int, int>> PictureSize(const std::string& path) const;
    void CheckSound(const ManifestRecord& record);
    void CheckFont(const ManifestRecord& record, const std::vector<std::string>& fontsBefore);
    // Loads every group of the manifests through the framework's resource manager.
    void LoadGroups(const std::vector<std::string>& manifests);
    void CheckPlaylist(const std::string& relative);
    // The keys the screens read by name, and the pictures and fonts the values name.
    void CheckKeys(const std::string& language);
    // A picture, sound or animation file of the data path, with or without its extension.
    bool DataFileExists(const std::string& path) const;
    // Each location's farm shop laid out with every offer on, the bouquets screen's sell card and
    // the load and save dialogs' lines.
    void CheckShops(const std::string& language);
    void CheckArchive(const std::string& archive, const std::string& folder);
    // The loose files below a folder of the root, relative to the root, in sorted order.
    std::vector<std::string> Files(const std::string& folder) const;

    std::string root_;
    bool checkArchives_;
    std::vector<std::string> faults_;
    // Filled by CheckManifests: the declared resource ids and the groups that hold resources.
    std::set<std::string> imageIds_, fontIds_, groups_;
    // The manifests' paths of pictures and fonts by their ids.
    std::map<std::string, std::string> imagePaths_, fontPaths_;
    // Every loose picture the check decoded, relative to the root: its size, or nullopt when it
    // does not decode. Each picture is decoded once.
    std::map<std::string, std::optional<std::pair<int, int>>> pictures_;
};

} // namespace datacheck
