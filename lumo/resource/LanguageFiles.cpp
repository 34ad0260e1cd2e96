#include "lumo/resource/LanguageFiles.h"

#include "lumo/stream/DataFile.h"
#include "platform/files/FileSearch.h"
#include "tavok/fs/PathManager.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterfaceBase.h"

namespace tavok::lumo
{
namespace
{

std::string Folder(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// The disk's answer, spelled as on disk: a matching file, or a file (not a folder) that opens.
std::string DiskVariant(const std::string& path, const std::string& language)
{
    const std::string variant = resolve_data_path(path, language);
    if (file_matches(variant))
        return variant;
    Zest::PakFilePtr file = open_data_file(variant, "r");
    if (!file)
        return {};
    // The disk opens folders too; only a file counts.
    platform::FindData plain;
    const bool folder = !file->Entry() &&
                        platform::QueryFile(platform::FolderLookup::ThisThread().find(variant), plain) &&
                        (plain.attributes & platform::kFileAttributeDirectory);
    close_data_file(std::move(file));
    return folder ? std::string() : variant;
}

} // namespace

bool file_matches(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    const std::size_t dot = path.rfind('.');
    const bool has_extension =
        dot != std::string::npos && (separator == std::string::npos || separator < dot);
    platform::FileSearch search;
    platform::FindData found;
    for (bool more = search.First(has_extension ? path : path + ".*", found); more; more = search.Next(found))
        if (!(found.attributes & platform::kFileAttributeDirectory))
            return true;
    return false;
}

std::string language_local_file(const std::string& path, const std::string& language)
{
    const std::string mapped = map_data_path(path, language);
    const std::string folder = Folder(mapped);
    if (folder.empty() || platform::FolderLookup::ThisThread().exists(folder))
        return DiskVariant(path, language);
    // No such folder on disk: only the archive can hold the file.
    Zest::PakInterfaceBase* pak = Zest::GetPakInterface();
    return pak && pak->IsInPak(mapped) ? mapped : std::string();
}

} // namespace tavok::lumo
