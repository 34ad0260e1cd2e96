/*
 * Adds to the framework's reader a check of the file's first three bytes and the handling of its
 * failure state. The failure functions test HasFailed() first and do nothing for a reader that did
 * not fail, so callers need not test it themselves. reader_fault() supplies line and cause, and
 * failure_text() puts the file name in front for both log messages.
 */
#include "lumo/xml/ZestXMLParser.h"

#include "platform/files/AtomicFileReplace.h"
#include "tavok/log/LogChannel.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakFile.h"
#include "zest/pak/PakInterfaceBase.h"
#include "zest/util/StringUtil.h"

namespace tavok::lumo::xml
{

bool ZestXMLParser::open(const std::string& file_name)
{
    // Reset first, so that a failed open does not keep the previous file's answer.
    utf8_ = false;
    if (!OpenFile(file_name))
        return false;
    // The reader keeps its decoder to itself; the mark is read again through the same layer.
    if (Zest::PakFilePtr file = Zest::PakFOpen(file_name, "rb"))
    {
        unsigned char mark[3] = {};
        // A file shorter than three bytes counts as unmarked.
        utf8_ = Zest::PakFRead(mark, 1, 3, file.get()) == 3 && mark[0] == 0xEF && mark[1] == 0xBB &&
                mark[2] == 0xBF;
        Zest::PakFClose(std::move(file));
    }
    return true;
}

namespace
{

std::string failure_text(const Zest::XMLParser& reader)
{
    return reader.GetFileName() + " " + reader_fault(reader);
}

} // namespace

std::string reader_fault(const Zest::XMLParser& reader)
{
    if (!reader.HasFailed())
        return {};
    return "line " + std::to_string(reader.GetLine()) + ": " + Zest::WStringToString(reader.GetErrorText());
}

void report_reader_failure(const Zest::XMLParser& reader)
{
    if (!reader.HasFailed())
        return;
    default_error_log.line_named("xml") << failure_text(reader) << "; the rest of the file is ignored";
}

bool set_aside_damaged_file(const Zest::XMLParser& reader)
{
    if (!reader.HasFailed())
        return false;
    const std::string& name = reader.GetFileName();
    Zest::PakInterfaceBase* pak = Zest::GetPakInterface();
    const bool plain = !(pak && pak->IsInPak(name));
    std::string aside;
    const bool kept = plain && platform::set_aside_damaged_file(name, &aside);
    default_error_log.line_named("xml")
        << failure_text(reader) << (kept ? "; set aside as \"" + aside + "\"" : "") << "; defaults are used";
    // True even when the file was not renamed: the result tells of the failure, not of the rename.
    return true;
}

} // namespace tavok::lumo::xml
