#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>

namespace Zest
{

// The value record of one tweakable constant: what the last reload parsed for it.
struct ModValRecord
{
    int valid = 0;
    int32_t intValue = 0;
    double realValue = 0;
    std::string textValue;
};

// Reads a source file for its tweakable literals, written M(literal) or M1( to M9( with a
// literal (a string, an integer or a real) and the closing parenthesis. String literals and
// comments are skipped, so that an M( inside them does not count.
class ModValParser
{
public:
    // The record of the next marker of a line, or null when the line has none (left).
    using MarkerAt = std::function<ModValRecord*(int line)>;

    // Parses the text; every literal on a marked line is stored in its record. False with the
    // error text (naming the path and line) at the first fault.
    static bool Parse(std::istream& in, const std::string& path, const MarkerAt& markerAt,
                      std::string* error);

    // Parses the literal that starts at text (just after the parenthesis) into the record.
    static bool ParseLiteral(const char* text, ModValRecord* record);

    // Splits a marker text "path,line,number" from its end; false when it does not end that way
    // or has no path.
    static bool ParseFileLine(std::string& text, int* line, int* number);
};

} // namespace Zest
