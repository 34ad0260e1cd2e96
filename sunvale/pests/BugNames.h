#pragma once

#include <string>

namespace tavok::sunvale
{

// The pest kind of a name that may still carry a difficulty prefix ("hardcore-") and
// parameter suffixes: the part up to the first "-" goes, and the name ends before its first
// character that is neither a letter, a digit nor "_".
std::string clean_bug_name(const std::string& name);
// For a pest kind read from a save: throws `UnknownSavedName` naming it when the data lack the
// kind, so that no pest of a kind the data do not know plays on or is saved again.
void require_saved_pest_kind(const std::string& kind);

} // namespace tavok::sunvale
