/*
 * Collects the XML files of the program and its quest patches, then registers the patches against
 * the documents they change. scan_patches() fills one PatchMap from the xml folder, the quest
 * archives and the quest folders, in that order, and register_patches() relies on the order: the
 * first path of a name is the document, the later ones its patches. add_path() is the single entry
 * to the map and keeps the spelling uniform. Quest archives and folders pass only when their
 * version is within the limit.
 */
#include "sunvale/language/PatchScan.h"

#include "lumo/xml/Document.h"
#include "lumo/xml/PropertyXmlMap.h"
#include "platform/files/FileSearch.h"
#include "sunvale/language/VersionText.h"
#include "tavok/fs/FileFinder.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterface.h"
#include "zest/pak/PakInterfaceBase.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <memory>

namespace tavok::sunvale
{
namespace
{

std::string after_last_separator(const std::string& path)
{
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string lower_trimmed(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    return Zest::StringToLower(text.substr(begin, end - begin + 1));
}

std::string extension_of(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : lower_trimmed(name.substr(dot));
}

std::string forward_slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Data files are found whatever their letter case, and the archives list their names in upper
// case: one spelling per file, so a file seen in an archive and on the disk is listed once.
void add_path(PatchMap& map, const std::string& name, const std::string& path)
{
    std::vector<std::string>& paths = map[Zest::StringToLower(name)];
    const std::string entry = Zest::StringToLower(forward_slashes(path));
    if (std::find(paths.begin(), paths.end(), entry) == paths.end())
        paths.push_back(entry);
}

bool is_folder(const platform::FindData& data)
{
    return (data.attributes & platform::kFileAttributeDirectory) != 0;
}

// Every entry of the folder, archive entries first, through the process's pak file system.
template <class Visit> void list_folder(const std::string& folder, Visit visit)
{
    Zest::PakInterfaceBase* pak = Zest::GetPakInterface();
    Zest::FindData data;
    if (!pak)
    {
        platform::FileSearch search;
        for (bool found = search.First(folder + "/*.*", data); found; found = search.Next(data))
            visit(data);
        return;
    }
    // A null search means nothing matched, and the loop does not run. Each step reuses data, so a
    // visitor has to copy what it keeps.
    std::unique_ptr<Zest::PakSearch> search = pak->FindFirstFile(folder + "/*.*", data);
    for (bool found = search != nullptr; found; found = pak->FindNextFile(search.get(), data))
        if (data.file_name != "." && data.file_name != "..")
            visit(data);
    pak->FindClose(std::move(search));
}

// The archive's records other than its own, by the name as stored.
template <class Visit> void list_pak(const std::string& pak_path, Visit visit)
{
    // A separate PakInterface holds this one archive, so its entries do not mix with those of
    // archives registered in the global one.
    const auto pak = std::make_shared<Zest::PakInterface>();
    if (!pak->AddPakFile(pak_path))
        return;
    const std::string own_name = after_last_separator(pak_path);
    for (const auto& [key, entry] : pak->Entries())
        if (entry.name != own_name)
            visit(entry.name);
}

} // namespace

std::string read_pak_version(const std::string& path)
{
    // The two failures mean opposite things to version_within(): "99999" is above 1.76 and refuses
    // the patch, while an empty text reads as 0 and lets it in.
    lumo::PropertyXmlMap map;
    if (!lumo::read_properties_xml(map, path))
        return "99999";
    return map.get("version/@ver");
}

std::string read_pak_version_file(const std::string& pak_path)
{
    std::string found;
    list_pak(pak_path,
             [&](const std::string& name)
             {
                 // The first match wins. The comparison ignores case and outer blanks, but the
                 // name is kept as stored, because scan_patches() passes it to read_pak_version()
                 // as the path to open.
                 if (found.empty() && lower_trimmed(after_last_separator(name)) == "version.dat")
                     found = name;
             });
    return found;
}

void list_pak_patch_files(const std::string& pak_path, PatchMap& map)
{
    list_pak(pak_path,
             [&](const std::string& name)
             {
                 const std::string base = after_last_separator(name);
                 if (extension_of(base) != ".xml")
                     return;
                 // The first folder is cut because register_patches() puts "quests/" in front
                 // again: "quests\p1\items.xml" is added as "p1/items.xml". A name without a
                 // folder is added whole.
                 const std::string stored = forward_slashes(name);
                 const size_t first = stored.find('/');
                 add_path(map, base, first == std::string::npos ? stored : stored.substr(first + 1));
             });
}

void scan_patch_folder(const std::string& folder, const std::string& root, PatchMap& map)
{
    // Sub-folders are only noted during the listing and walked after it, so the search is finished
    // before the recursion starts.
    std::vector<std::string> sub_folders;
    list_folder(folder,
                [&](const platform::FindData& data)
                {
                    if (is_folder(data))
                    {
                        if (data.file_name.find(".svn") == std::string::npos)
                            sub_folders.push_back(data.file_name);
                    }
                    else if (extension_of(data.file_name) == ".xml")
                    {
                        // The folder has to lie below the root, and the extra 1 skips the slash
                        // between them: with root "game" and folder "game/xml" the relative path
                        // is "xml". A folder equal to the root would put the start past the end,
                        // and substr would throw.
                        const size_t at = folder.find(root);
                        const std::string relative =
                            at == std::string::npos ? folder : folder.substr(at + root.size() + 1);
                        add_path(map, data.file_name, relative + "/" + data.file_name);
                    }
                });
    // A folder seen in an archive and on the disk is walked once.
    std::vector<std::string> seen;
    for (const std::string& name : sub_folders)
    {
        const std::string key = Zest::StringToLower(name);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(key);
        scan_patch_folder(folder + "/" + name, root, map);
    }
}

void scan_quests_folder(const std::string& quests, PatchMap& map, const std::string& limit)
{
    std::vector<std::string> patches;
    list_folder(quests,
                [&](const platform::FindData& data)
                {
                    if (!is_folder(data) || data.file_name.find(".svn") != std::string::npos)
                        return;
                    const std::string key = Zest::StringToLower(data.file_name);
                    if (std::find(patches.begin(), patches.end(), key) == patches.end())
                        patches.push_back(key);
                });
    // Passing quests as the root gives paths such as "p1/items.xml", to which register_patches()
    // adds "quests/". A folder whose version.dat cannot be read is skipped.
    for (const std::string& name : patches)
        if (version_within(read_pak_version(quests + "/" + name + "/version.dat"), limit))
            scan_patch_folder(quests + "/" + name, quests, map);
}

PatchMap scan_patches(const std::string& program_folder)
{
    PatchMap map;
    // This scan has to come first: the path added first for a name becomes the document that the
    // others are merged into.
    scan_patch_folder(program_folder + "/xml", program_folder, map);
    Zest::PakInterface* global = Zest::gPakInterfaceInstance.get();
    for (const platform::FindData& data : FileFinder(program_folder + "/quests/*.pak", FileFinder::files))
    {
        const std::string pak_path = program_folder + "/quests/" + data.file_name;
        // An archive that cannot be registered has no version to read and is skipped.
        if (global)
            global->AddPakFile(pak_path);
        // An archive without a version.dat is passed over, unlike one whose version.dat lacks the
        // number, which counts as 0.
        const std::string version_file = read_pak_version_file(pak_path);
        if (!version_file.empty() && version_within(read_pak_version(version_file), patch_version_limit))
            list_pak_patch_files(pak_path, map);
    }
    scan_quests_folder(program_folder + "/quests", map, patch_version_limit);
    return map;
}

std::vector<std::pair<std::string, std::string>> register_patches(const PatchMap& map)
{
    // The inner loop starts at the second path, so a name found once registers nothing. With
    // "xml/items.xml" and "p1/items.xml" under "items.xml", the pair is "xml/items.xml" and
    // "quests/p1/items.xml".
    std::vector<std::pair<std::string, std::string>> registered;
    for (const auto& [name, paths] : map)
        for (size_t i = 1; i < paths.size(); ++i)
        {
            registered.emplace_back(paths.front(), "quests/" + paths[i]);
            lumo::xml::add_patch(paths.front(), "quests/" + paths[i]);
        }
    return registered;
}

} // namespace tavok::sunvale
