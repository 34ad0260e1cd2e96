/*
 * Reads a text file line by line into a list of track names, trimming line ends and unifying
 * slashes.
 */
#include "lumo/music/PlayList.h"

#include "lumo/stream/DataFile.h"
#include "zest/pak/PakAccess.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tavok::lumo
{

std::optional<std::vector<std::string>> read_play_list(const std::string& file_name)
{
    Zest::PakFilePtr file = open_data_file(file_name, "r");
    if (!file)
        return std::nullopt;
    std::vector<std::string> tracks;
    std::array<char, 1024> line{};
    while (Zest::PakFGetS(line.data(), static_cast<int>(line.size()), file.get()))
    {
        std::string name(line.data(), std::strlen(line.data()));
        // The last line may lack its LF, and so does a piece of a line too long for the buffer;
        // both are taken whole.
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        // A CR-LF line from a plain file keeps its CR after the LF goes.
        while (!name.empty() && name.back() == '\r')
            name.pop_back();
        // "music\a.ogg" becomes "music/a.ogg".
        std::replace(name.begin(), name.end(), '\\', '/');
        tracks.push_back(std::move(name));
    }
    close_data_file(std::move(file));
    return tracks;
}

} // namespace tavok::lumo
