#pragma once

#include "zest/xml/XMLParser.h"

#include <string>

namespace tavok::lumo::xml
{

// The framework's XML reader, also telling whether the file is marked as UTF-8.
class ZestXMLParser : public Zest::XMLParser
{
public:
    // Opens the file as OpenFile does and notes whether it starts with the UTF-8 mark.
    bool open(const std::string& file_name);
    bool is_utf8() const { return utf8_; }

private:
    bool utf8_ = false;
};

// Where and why the reader stopped ("line 3: ..."); empty when it did not fail.
std::string reader_fault(const Zest::XMLParser& reader);

// Writes where and why the reader stopped, when it failed, on the error log. Patch readers
// keep what came before the fault, but never silently.
void report_reader_failure(const Zest::XMLParser& reader);

// For a reader of one of the player's files that failed: logs where and why, and renames the
// file aside as "<name>.bad" when it is a plain file (archives are read-only), so that the
// caller can go on with defaults without its next save destroying the original. The game's
// own data files are never renamed: the next start would miss them. False when the reader did
// not fail.
bool set_aside_damaged_file(const Zest::XMLParser& reader);

} // namespace tavok::lumo::xml
