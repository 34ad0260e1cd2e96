#pragma once

#include <string>

namespace tavok::sunvale
{

// The pest kind of a name that may still carry a difficulty prefix ("hardcore-") and
// parameter suffixes: the part up to the first "-" goes, and the name ends before its first
// character that is neither a letter, a digit nor "_".
std::string clean_bug_name(const std::string& name);

} // namespace tavok::sunvale
