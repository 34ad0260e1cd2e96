#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavok::lumo
{

// The music files of a play list, one per line, in file order; none when the file cannot be
// opened. A line ends with LF or CR-LF; a line longer than 1023 bytes goes on as the next
// entry; an empty line is an empty name. Backslashes in names are read as "/".
std::optional<std::vector<std::string>> read_play_list(const std::string& file_name);

} // namespace tavok::lumo
