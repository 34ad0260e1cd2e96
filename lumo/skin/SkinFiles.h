#pragma once

#include <map>
#include <string>

namespace tavok::lumo
{

// The skin XML flattened: "a/b/@name" for attributes, "a/b" for an element's text. Throws a
// runtime error naming the file and the fault when it cannot be opened or parsed, so a skin is
// never half loaded.
std::map<std::string, std::wstring> read_skin_values(const std::string& file_name);
// Hands the values read of a skin file to the next read of that exact file name, which takes them
// instead of reading the file again: a file checked ahead of its skin is read once.
void hand_over_skin_values(const std::string& file_name, std::map<std::string, std::wstring> values);
// Drops the values handed over that no read has taken.
void drop_handed_over_skin_values();

// "xml/resource.xml" with "en" gives "xml/resource_en.xml"; a name without an extension gets
// the suffix at its end.
std::string add_file_name_suffix(const std::string& file_name, const std::string& suffix);

} // namespace tavok::lumo
