/*
 * Walks a manifest as a flat stream of XML nodes and turns it into records, with a few flags to
 * tell whether it stands in the manifest, in a group or right behind a resource's start. A
 * structural fault ends the reading of that file, while a duplicate id is reported and reading
 * goes on; records taken before either one stay. Defaults, records and groups build up across
 * calls, so the order in which manifests are read matters.
 */
#include "ManifestReader.h"

#include "zest/util/StringUtil.h"
#include "zest/xml/XMLParser.h"

#include <algorithm>

namespace datacheck
{

namespace
{

std::string Narrow(const std::wstring& text)
{
    return Zest::WStringToString(text);
}

std::string WithoutTrailingSlash(std::string text)
{
    if (!text.empty() && (text.back() == '/' || text.back() == '\\'))
        text.pop_back();
    return text;
}

// The file name of a path without its extension, as an absent id is made.
std::string Stem(const std::string& path)
{
    // The dot is looked for after the last slash, so a dotted folder does not cut the name:
    // "images/v1.2/bed.png" gives "bed".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

void ManifestReader::Fault(const std::string& file, int line, const std::string& message)
{
    faults_.push_back(file + (line > 0 ? ": line " + std::to_string(line) : "") + ": " + message);
}

void ManifestReader::Declare(ManifestRecord record)
{
    const bool taken =
        std::any_of(records_.begin(), records_.end(),
                    [&](const ManifestRecord& r) { return r.kind == record.kind && r.id == record.id; });
    if (taken)
    {
        Fault(record.file, record.line, record.kind + " \"" + record.id + "\" is already defined");
        return;
    }
    // The index is taken before the push, so it is the new record's own. A refused duplicate
    // reaches neither container.
    groups_[record.group].push_back(records_.size());
    records_.push_back(std::move(record));
}

void ManifestReader::Read(const std::string& displayName, const std::string& path)
{
    Zest::XMLParser parser;
    if (!parser.OpenFile(path))
    {
        Fault(displayName, 0, "cannot be opened");
        return;
    }
    Zest::XMLElement e;
    bool inManifest = false;
    std::string group;
    bool inGroup = false;
    std::string expectEnd; // the resource element whose end must come next
    while (parser.NextElement(e))
    {
        const int line = parser.GetLine();
        const std::string name = Narrow(e.Value);
        // After a resource's start the only node accepted is an end. It is consumed here, so the
        // End branch further down sees just the ends of groups and of the manifest.
        if (!expectEnd.empty())
        {
            if (e.Kind != Zest::XMLElement::End)
                return Fault(displayName, line, "element " + expectEnd + " is not empty");
            expectEnd.clear();
            continue;
        }
        if (e.Kind == Zest::XMLElement::Instruction)
            continue;
        if (!inManifest)
        {
            if (e.Kind == Zest::XMLElement::Start && name != "ResourceManifest")
                return Fault(displayName, line,
                             "the first element is <" + name + ">, not <ResourceManifest>");
            inManifest = e.Kind == Zest::XMLElement::Start;
            continue;
        }
        if (e.Kind == Zest::XMLElement::Text)
            return Fault(displayName, line, "text where elements are expected: \"" + name + "\"");
        if (e.Kind == Zest::XMLElement::End)
        {
            inGroup = inGroup && name != "Resources";
            continue;
        }
        if (!inGroup)
        {
            if (name != "Resources")
                return Fault(displayName, line, "<" + name + "> where <Resources> is expected");
            group = e.Attributes.count(L"id") ? Narrow(e.Attributes[L"id"]) : "";
            if (group.empty())
                return Fault(displayName, line, "<Resources> without an id");
            // emplace keeps the first place when a later element names the group again; the
            // records that follow still join the same group.
            declared_.emplace(group, displayName + ": line " + std::to_string(line));
            inGroup = true;
            continue;
        }
        expectEnd = name;
        auto attribute = [&](const char* key) -> const std::wstring*
        {
            const auto it = e.Attributes.find(Zest::StringToWString(key));
            return it == e.Attributes.end() ? nullptr : &it->second;
        };
        if (name == "SetDefaults")
        {
            if (const auto* p = attribute("path"))
                defaultPath_ = WithoutTrailingSlash(Narrow(*p)) + "/";
            if (const auto* p = attribute("idprefix"))
                idPrefix_ = WithoutTrailingSlash(Narrow(*p));
            continue;
        }
        if (name != "Image" && name != "Sound" && name != "Font")
            return Fault(displayName, line, "<" + name + "> is no resource element");
        ManifestRecord record;
        record.kind = name;
        record.group = group;
        record.file = displayName;
        record.line = line;
        for (const auto& [key, value] : e.Attributes)
            record.attributes[Narrow(key)] = Narrow(value);
        const std::string written = record.attributes.count("path") ? record.attributes["path"] : "";
        if (written.empty())
            return Fault(displayName, line, "<" + name + "> without a path");
        // With the default path "images" and the prefix "IMG_", a path "bed.png" without an id
        // becomes "images/bed.png" with the id "IMG_bed".
        record.path = written[0] == '!' ? written : defaultPath_ + written;
        record.id = idPrefix_ + (record.attributes.count("id") ? record.attributes["id"] : Stem(record.path));
        Declare(std::move(record));
    }
    // The loop ends at the end of the file and on an XML error alike, so the parser is asked which
    // of the two it was.
    if (parser.HasFailed())
        Fault(displayName, parser.GetLine(), "XML error: " + Narrow(parser.GetErrorText()));
    else if (!inManifest)
        Fault(displayName, 0, "no <ResourceManifest> element");
}

} // namespace datacheck
