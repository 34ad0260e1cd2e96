#pragma once

#include <string>
#include <string_view>

namespace tavok::lumo::xml
{

// The reader takes a file without a byte-order mark as single-byte text, so narrow (UTF-8)
// text beyond ASCII only reads back from a file marked as UTF-8.
bool needs_utf8(std::string_view text);

// The first line of a written XML file: the UTF-8 mark and "utf-8", or "windows-1251".
std::string xml_prolog(bool utf8);

} // namespace tavok::lumo::xml
