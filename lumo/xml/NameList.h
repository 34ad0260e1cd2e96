#pragma once

#include <string>
#include <vector>

namespace tavok::lumo::xml
{

// Splits a ';'-separated list of names from the data, each trimmed of white space. A piece
// between two ';' is an empty name; the piece after the last ';' counts only when something is
// left of it, so an empty text is an empty list and a trailing ';' adds nothing.
std::vector<std::string> split_name_list(const std::string& text);

} // namespace tavok::lumo::xml
