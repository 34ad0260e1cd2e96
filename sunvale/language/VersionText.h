#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavok::sunvale
{

// A version text such as "1.76" as its numbers, read the same in every locale; none for a text
// that is empty or not dotted decimal numbers.
std::optional<std::vector<unsigned>> parse_version(const std::string& text);

// Whether a patch made for the version text may be taken by a program of the limit version:
// compared number by number ("1.75" and "1.76" pass 1.76, "1.77" and "2" do not); an empty text
// reads as 0 and passes, an unreadable one never does.
bool version_within(const std::string& text, const std::string& limit);

} // namespace tavok::sunvale
