/*
 * Keeps settings in one text file per key and turns values into lines and back. write() and
 * erase() only queue changes in pending_ under the file's path; read() loads the file afresh and
 * lays the queued changes over it, so a caller sees its own changes before they reach the disk.
 * flush() loads each changed file again, applies the queue in order and saves the result if it
 * differs. The destructor flushes what is left. Names and keys are matched without regard to ASCII
 * letter case, and last_error_ keeps the latest failure.
 */
#include "platform/settings/FileSettingsStore.h"

#include "platform/files/AtomicFileReplace.h"
#include "platform/files/SpecialFolders.h"
#include "platform/system/ErrorText.h"

#include <cstdio>

namespace platform
{
namespace
{

constexpr const char* kFileName = "settings.reg";

// Changes ASCII letters only, so the outcome does not depend on the locale and UTF-8 bytes pass
// through.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Makes text fit on one line with no bare '=', so that the first '=' of a line ends the name. A
// line break becomes \x0a and "a=b" becomes "a\x3db"; bytes from 0x80 up stay as they are.
std::string escape(const std::string& text)
{
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text)
    {
        if (c == '\\')
            out += "\\\\";
        // '#' too: a name starting with it would read back as a comment.
        else if (c < 0x20 || c == 0x7F || c == '=' || c == '#')
        {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes escape(); false on a broken escape.
bool unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\')
        {
            out += '\\';
            ++i;
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x')
            return false;
        const int hi = hex_digit(text[i + 2]);
        const int lo = hex_digit(text[i + 3]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return true;
}

// A Dword whose data is not four bytes long falls through to the hex form, which keeps the type
// number and every byte. Binary data 0a ff gives "hex(3):0aff".
std::string format_value(const SettingValue& value)
{
    static const char* hex = "0123456789abcdef";
    if (value.type == setting_type::Dword && value.data.size() == 4)
    {
        // The bytes are little-endian: 01 02 00 00 gives 1 + 2 * 256 = 513. The top byte is
        // widened first, because shifting it as an int could reach the sign bit.
        const uint32_t v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                           (static_cast<uint32_t>(value.data[3]) << 24);
        return "dword:" + std::to_string(v);
    }
    if (value.type == setting_type::String)
        return "sz:" + escape(std::string(value.data.begin(), value.data.end()));
    std::string out = "hex(" + std::to_string(value.type) + "):";
    for (uint8_t b : value.data)
    {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

bool parse_u32(const std::string& text, uint32_t& out)
{
    // The largest value, 4294967295, has ten digits; longer text is refused, and ten digits cannot
    // overflow the 64-bit sum.
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFull)
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Parses "kind:value"; an empty result names the fault.
std::string parse_value(const std::string& text, SettingValue& value)
{
    // An empty return value means success; other text is the fault, which parse() puts into its
    // exception. Only the first colon separates, so "sz:a:b" holds the text "a:b".
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return "value without a kind";
    const std::string kind = text.substr(0, colon);
    const std::string body = text.substr(colon + 1);
    if (kind == "dword")
    {
        uint32_t v = 0;
        if (!parse_u32(body, v))
            return "bad number \"" + body + "\"";
        value.type = setting_type::Dword;
        value.data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                      static_cast<uint8_t>(v >> 24)};
        return {};
    }
    if (kind == "sz")
    {
        std::string s;
        if (!unescape(body, s))
            return "bad escape in text";
        value.type = setting_type::String;
        value.data.assign(s.begin(), s.end());
        return {};
    }
    // More than five characters means at least one between the brackets: "hex(3)" has six, and
    // substr(4, 1) takes the 3.
    if (kind.size() > 5 && kind.compare(0, 4, "hex(") == 0 && kind.back() == ')')
    {
        uint32_t type = 0;
        if (!parse_u32(kind.substr(4, kind.size() - 5), type))
            return "bad value kind \"" + kind + "\"";
        if (body.size() % 2 != 0)
            return "odd number of hex digits";
        value.type = type;
        value.data.clear();
        for (size_t i = 0; i < body.size(); i += 2)
        {
            const int hi = hex_digit(body[i]);
            const int lo = hex_digit(body[i + 1]);
            if (hi < 0 || lo < 0)
                return "bad hex digit";
            value.data.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        return {};
    }
    return "unknown value kind \"" + kind + "\"";
}

// Replaces the value of that name (in any letter case) or appends it.
void set_entry(FileSettingsStore::Entries& entries, const std::string& name, const SettingValue& value)
{
    // The stored spelling of the name and its place in the list stay, so writing the same value
    // under another letter case leaves the entries equal.
    for (auto& entry : entries)
        if (same_name(entry.first, name))
        {
            entry.second = value;
            return;
        }
    entries.emplace_back(name, value);
}

bool erase_entry(FileSettingsStore::Entries& entries, const std::string& name)
{
    return std::erase_if(entries, [&](const auto& entry) { return same_name(entry.first, name); }) > 0;
}

} // namespace

FileSettingsStore::FileSettingsStore() : FileSettingsStore(special_folders().settings_folder()) {}

FileSettingsStore::FileSettingsStore(std::string root) : root_(std::move(root))
{
    while (root_.size() > 1 && root_.back() == '/')
        root_.pop_back();
}

std::string FileSettingsStore::file_for_key(const std::string& key) const
{
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end so that the last part is pushed too. With the root /r,
    // "SOFTWARE\Foo\Bar" gives /r/foo/bar/settings.reg; "SOFTWARE" alone leaves no parts and gives
    // an empty path.
    for (size_t i = 0; i <= key.size(); ++i)
    {
        if (i == key.size() || key[i] == '\\')
        {
            parts.push_back(part);
            part.clear();
        }
        else
            part += lower(key[i]);
    }
    if (!parts.empty() && parts.front() == "software")
        parts.erase(parts.begin());
    if (parts.empty())
        return {};
    std::string path = root_;
    for (const std::string& p : parts)
    {
        // An empty part or "." would fold two keys into one folder, and ".." would lead out of it,
        // so the whole key is refused.
        if (p.empty() || p == "." || p == "..")
            return {};
        for (unsigned char c : p)
            if (c == '/' || c < 0x20 || c == 0x7F)
                return {};
        path += "/" + p;
    }
    return path + "/" + kFileName;
}

FileSettingsStore::Entries FileSettingsStore::parse(const std::string& text, const std::string& file_name)
{
    Entries entries;
    size_t line_no = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // fail() throws, so the code after each check runs only when the check passed.
        const auto fail = [&](const std::string& fault)
        { throw SettingsFormatError(file_name + ": line " + std::to_string(line_no) + ": " + fault); };
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            fail("expected name=kind:value");
        std::string name;
        if (!unescape(line.substr(0, eq), name) || name.empty())
            fail("bad value name");
        SettingValue value;
        const std::string fault = parse_value(line.substr(eq + 1), value);
        if (!fault.empty())
            fail(fault);
        // When a name occurs twice, in whatever letter case, the later line wins.
        set_entry(entries, name, value);
    }
    return entries;
}

std::string FileSettingsStore::format(const Entries& entries)
{
    // parse() skips this line because it starts with '#'.
    std::string text = "# Sunvale settings\n";
    for (const auto& [name, value] : entries)
        text += escape(name) + "=" + format_value(value) + "\n";
    return text;
}

FileSettingsStore::~FileSettingsStore()
{
    // A destructor has no result to return, so the failure goes to stderr.
    if (!flush())
        std::fprintf(stderr, "settings: %s\n", last_error_.c_str());
}

FileSettingsStore::Entries FileSettingsStore::load(const std::string& file) const
{
    FILE* f = std::fopen(file.c_str(), "rb");
    // A file that does not open, such as one not yet written, counts as having no entries.
    if (!f)
        return {};
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    try
    {
        return parse(text, file);
    }
    catch (const SettingsFormatError& e)
    {
        // Keep the broken file for the player to inspect; the key starts empty.
        last_error_ = e.what();
        std::string aside;
        if (set_aside_damaged_file(file, &aside))
            last_error_ += " (renamed to " + aside + ")";
        else
            last_error_ += " (could not be renamed aside)";
        std::fprintf(stderr, "settings: %s\n", last_error_.c_str());
        return {};
    }
}

FileSettingsStore::Entries FileSettingsStore::current(const std::string& file) const
{
    Entries entries = load(file);
    if (const auto it = pending_.find(file); it != pending_.end())
        apply(entries, it->second);
    return entries;
}

void FileSettingsStore::apply(Entries& entries, const std::vector<Change>& changes)
{
    // Order matters: a write followed by an erase of the same name leaves nothing, the reverse
    // leaves the value.
    for (const Change& change : changes)
    {
        if (change.value)
            set_entry(entries, change.name, *change.value);
        else
            erase_entry(entries, change.name);
    }
}

bool FileSettingsStore::save(const std::string& file, const Entries& entries)
{
    // Settings folders stay private to the player.
    AtomicFileReplace replace(file, 0700);
    const std::string text = format(entries);
    if (!replace.write(text.data(), text.size()) || !replace.commit())
    {
        // Quoted, so that a box shows a home whose folders' names hold line breaks escaped.
        last_error_ =
            "\"" + file + "\": cannot write the settings (" + system_error_text(replace.error()) + ")";
        return false;
    }
    return true;
}

bool FileSettingsStore::write(const std::string& key, const std::string& name, const SettingValue& value)
{
    const std::string file = file_for_key(key);
    // An empty name is refused because parse() would reject its line. Returning true means only
    // that the change is queued; a disk failure shows up in flush().
    if (file.empty() || name.empty())
        return false;
    pending_[file].push_back({name, value});
    return true;
}

std::optional<SettingValue> FileSettingsStore::read(const std::string& key, const std::string& name) const
{
    const std::string file = file_for_key(key);
    if (file.empty())
        return std::nullopt;
    for (const auto& entry : current(file))
        if (same_name(entry.first, name))
            return entry.second;
    return std::nullopt;
}

bool FileSettingsStore::erase(const std::string& key, const std::string& name)
{
    const std::string file = file_for_key(key);
    if (file.empty())
        return false;
    // Looks at the disk and the queue together, so a value written but not yet flushed can be
    // erased, and one already erased gives false.
    Entries entries = current(file);
    if (!erase_entry(entries, name))
        return false;
    // A change without a value marks an erase, which must be queued because the file may still
    // hold the name.
    pending_[file].push_back({name, std::nullopt});
    return true;
}

bool FileSettingsStore::flush()
{
    bool ok = true;
    for (const auto& [file, changes] : pending_)
    {
        // Read again just before writing: another copy of the program may have saved meanwhile,
        // and only this copy's own changes go over what it wrote.
        const Entries before = load(file);
        Entries after = before;
        apply(after, changes);
        // An unchanged file is not rewritten. A failed save does not stop the loop, so the other
        // files still get their changes.
        if (after != before && !save(file, after))
            ok = false;
    }
    // Emptied after a failed save as well, so the next flush() or the destructor does not repeat
    // these changes.
    pending_.clear();
    return ok;
}

} // namespace platform
