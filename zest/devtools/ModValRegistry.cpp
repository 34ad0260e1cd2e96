/*
 * Holds one value record for each registered marker, grouped by source path and ordered by line,
 * and refills the records by reading the sources again. Register creates a record and hands out a
 * pointer that the caller keeps. Reload goes through the files in use, and ParseFile feeds the
 * parser the records of one file in line order. Since the text is matched to the records by line,
 * an edit that moves a marker to another line separates it from its record.
 */
#include "zest/devtools/ModValRegistry.h"

#include "platform/files/FileSearch.h"
#include "platform/shell/MessageBox.h"
#include "platform/system/Process.h"

#include <fstream>

namespace Zest
{
namespace
{
void Show(const std::string& caption, const std::string& text)
{
    platform::MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = platform::MessageIcon::warning;
    platform::message_box().show(request);
}

uint64_t WriteTime(const std::string& path)
{
    platform::FindData data;
    // A file that cannot be queried gets time 0, so it never counts as newer than the reference.
    return platform::QueryFile(path, data) ? data.last_write_time : 0;
}
} // namespace

ModValRegistry& ModValRegistry::Instance()
{
    static ModValRegistry registry;
    return registry;
}

ModValRecord* ModValRegistry::Register(const std::string& marker)
{
    std::string path = marker;
    int line = 0;
    int number = 0;
    if (!ModValParser::ParseFileLine(path, &line, &number))
        return nullptr;
    Entry& entry = files_[path];
    entry.inUse = true;
    // A multimap keeps equal keys in insertion order, so two markers of one line both stay, first
    // registered first.
    auto it = entry.lines.emplace(line, Marker{std::make_unique<ModValRecord>(), number});
    return it->second.record.get();
}

bool ModValRegistry::ParseFile(const std::string& path, Entry& entry)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        Show("MODVAL ERROR!", "ERROR: Unable to open " + path + " for reparsing.");
        return false;
    }
    // Markers of one line are taken in their order, each by the next literal of that line.
    auto next = entry.lines.begin();
    const auto markerAt = [&](int line) -> ModValRecord*
    {
        while (next != entry.lines.end() && next->first < line)
            ++next;
        if (next == entry.lines.end() || next->first != line)
            return nullptr;
        return (next++)->second.record.get();
    };
    std::string error;
    if (ModValParser::Parse(in, path, markerAt, &error))
        return true;
    Show("MODVAL ERROR", error);
    return false;
}

bool ModValRegistry::Reload()
{
    if (referenceTime == 0)
        referenceTime = WriteTime(platform::process().executable_path());
    bool changed = false;
    std::string parsed;
    for (auto& [path, entry] : files_)
    {
        if (!entry.inUse)
            continue;
        const uint64_t time = WriteTime(path);
        if (time > referenceTime)
        {
            referenceTime = time;
            changed = true;
        }
        // A file in use is parsed whether its time changed or not; the times only decide the
        // result and the warning.
        parsed += (parsed.empty() ? "" : "\r\n  ") + path;
        if (!ParseFile(path, entry))
            return false;
    }
    if (changed)
        return true;
    Show("MODVAL WARNING!", "WARNING: No file changes detected.  Files parsed: \r\n  " +
                                (parsed.empty() ? std::string("none") : parsed));
    return false;
}

} // namespace Zest
