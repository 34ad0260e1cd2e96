/*
 * Reads a linker map into two ordered tables, symbols and source lines, and uses them to put names
 * in place of addresses in a text. Read cuts the input into lines and ReadLine sorts them by
 * shape; a "Line numbers" header sets currentFile_, to which the number rows after it belong.
 * Resolve finds the address pairs and asks Describe for the nearest entry at or below each one.
 * The map has to be read before Resolve can replace anything.
 */
#include "zest/crash/MapFile.h"

#include "zest/util/StringUtil.h"

#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <memory>

namespace Zest
{
namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The count characters at start as a hexadecimal number; false unless every one is a digit.
bool ParseHex(const std::string& text, size_t start, size_t count, uint32_t* out)
{
    if (start + count > text.size())
        return false;
    // Eight digits just fill the 32 bits, so count must not exceed 8. The result is stored after
    // the last digit has passed, which leaves *out untouched on failure.
    uint32_t value = 0;
    for (size_t i = start; i < start + count; ++i)
    {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    *out = value;
    return true;
}

// The leading decimal number of the count characters at start, after blanks; 0 without one.
int ParseDecimal(const std::string& text, size_t start, size_t count)
{
    const size_t end = start + count < text.size() ? start + count : text.size();
    size_t i = start;
    while (i < end && text[i] == ' ')
        ++i;
    const bool negative = i < end && text[i] == '-';
    if (i < end && (text[i] == '-' || text[i] == '+'))
        ++i;
    int value = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

std::string Undecorate(const std::string& name)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the release through free. A name it
    // rejects is returned as it stands.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : name;
}

template <class Value>
const std::pair<const std::pair<uint32_t, uint32_t>, Value>*
AtOrBelow(const std::map<std::pair<uint32_t, uint32_t>, Value>& table, uint32_t section, uint32_t offset)
{
    // upper_bound finds the first key above the address, so the one before it is the nearest at or
    // below. With entries at 1:100 and 1:200, the address 1:180 gives 1:100. An address 2:10 steps
    // back to 1:200 and is refused, because the section differs.
    auto it = table.upper_bound({section, offset});
    if (it == table.begin())
        return nullptr;
    --it;
    return it->first.first == section ? &*it : nullptr;
}
} // namespace

bool MapFile::Load(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        *error = "\"" + path + "\": the file cannot be opened";
        return false;
    }
    Read(in);
    if (in.bad())
    {
        *error = "\"" + path + "\": the file cannot be read";
        return false;
    }
    if (symbols_.empty())
    {
        *error = "\"" + path + "\": the file names no symbol";
        return false;
    }
    return true;
}

void MapFile::Read(std::istream& in)
{
    // The tables are kept, so several reads add up, but number rows ahead of the first header must
    // not be credited to the previous text's file.
    currentFile_.clear();
    std::string line;
    std::streambuf* bytes = in.rdbuf();
    for (;;)
    {
        const int c = bytes->sbumpc();
        // A full line is handed over while c already holds the next character, which then starts
        // the following piece: 5000 characters are read as 4096 and 904.
        if (c == std::char_traits<char>::eof() || c == '\n' || line.size() == kMaxLine)
        {
            // Without this, rows ending in CR LF would miss the exact length of 80 that ReadLine
            // tests.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ReadLine(line);
            line.clear();
            // The end is tested after ReadLine, so a last line without a line break still counts.
            if (c == std::char_traits<char>::eof())
                break;
            if (c != '\n')
                line += static_cast<char>(c);
            continue;
        }
        line += static_cast<char>(c);
    }
    // Reading through the buffer does not touch the stream's state, so the end is recorded by
    // hand.
    in.setstate(std::ios::eofbit);
}

void MapFile::ReadLine(const std::string& line)
{
    if (line.size() > 22 && line[5] == ':')
    {
        ReadSymbolLine(line);
        return;
    }
    if (line.rfind("Line numbers", 0) == 0)
    {
        ReadLineNumbers(line);
        return;
    }
    if (currentFile_.empty() || line.size() != 80)
        return;
    // Four entries of 20 characters: the line number, the section and the offset.
    for (size_t entry = 0; entry < 80; entry += 20)
    {
        // Within an entry the line number fills columns 0 to 5, the section 7 to 10 and the offset
        // 12 to 19, as in "    12 0001:0000001F".
        uint32_t section = 0;
        uint32_t offset = 0;
        if (ParseHex(line, entry + 7, 4, &section) && ParseHex(line, entry + 12, 8, &offset))
            lines_[{section, offset}] = SourceLine{currentFile_, ParseDecimal(line, entry, 6)};
    }
}

bool MapFile::ReadSymbolLine(const std::string& line)
{
    uint32_t section = 0;
    uint32_t offset = 0;
    // The section is at columns 1 to 4, the offset at 6 to 13, and the name runs from 21 to the
    // next blank. Reading line[20] relies on ReadLine having checked the length.
    if (!ParseHex(line, 1, 4, &section) || !ParseHex(line, 6, 8, &offset) || line[20] != ' ')
        return false;
    const size_t blank = line.find(' ', 21);
    if (blank == std::string::npos)
        return false;
    symbols_[{section, offset}] = line.substr(21, blank - 21);
    return true;
}

void MapFile::ReadLineNumbers(const std::string& line)
{
    // "Line numbers for module(source file) segment name": the text inside the parentheses.
    const size_t open = line.find('(');
    if (open == std::string::npos)
    {
        currentFile_.clear();
        return;
    }
    const size_t close = line.rfind(')');
    // Taking the last parenthesis keeps a path that has parentheses itself; if none closes, the
    // rest of the line is used.
    const size_t end = close == std::string::npos || close < open ? line.size() : close;
    currentFile_ = line.substr(open + 1, end - open - 1);
}

bool MapFile::Describe(uint32_t section, uint32_t offset, std::string* out) const
{
    const auto* symbol = AtOrBelow(symbols_, section, offset);
    if (symbol == nullptr)
        return false;
    *out = Undecorate(symbol->second);
    // Both keys share the section and the symbol's offset is not above the one asked for, so the
    // difference cannot wrap. An address 0x10 past its symbol gets "+0x10", one right at its start
    // gets nothing.
    if (const uint32_t distance = offset - symbol->first.second; distance != 0)
        *out += FormatString("+0x%X", distance);
    if (const auto* line = AtOrBelow(lines_, section, offset))
        *out += FormatString("\r\n    %s line %d +0x%X", line->second.file.c_str(), line->second.line,
                             offset - line->first.second);
    return true;
}

void MapFile::Resolve(std::string& text) const
{
    size_t colon = text.find(':');
    while (colon != std::string::npos)
    {
        // A colon that belongs to no known pair is stepped over and its text kept.
        size_t next = colon + 1;
        uint32_t section = 0;
        uint32_t offset = 0;
        std::string named;
        if (colon >= 4 && colon + 8 < text.size() && ParseHex(text, colon - 4, 4, &section) &&
            ParseHex(text, colon + 1, 8, &offset) && Describe(section, offset, &named))
        {
            // The pair is 4 + 1 + 8 = 13 characters long and starts 4 before the colon.
            text.replace(colon - 4, 13, named);
            // The scan goes on after the inserted text: a name holding a pair of its own would
            // otherwise be replaced again and again, and the report never end.
            next = colon - 4 + named.size();
        }
        colon = text.find(':', next);
    }
}

} // namespace Zest
