#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavok::properties
{

// Property values stay text; these read and write the numbers in them the same way
// whatever the user's locale is.

// Reads a leading decimal integer as atoi does: white space, an optional sign, digits up to
// the first other character; 0 when there is no number. Out-of-range values saturate.
int text_to_int(std::string_view text);

// Reads a leading floating-point number as atof does in the "C" locale; 0 when there is none.
double text_to_double(std::string_view text);

// Decimal text of an int, as a standard stream writes it.
std::string int_to_text(int value);

// A float as a standard stream writes it with default settings: six significant digits, the
// shorter of plain and exponent notation, exponents with at least three digits ("1e+006").
std::string float_to_text(float value);

// Integers each followed by exactly one separator character of any kind, which is skipped
// unread; blanks before it do not count. Reading stops at the end or where no integer can be
// read: "10,20", "10; 20" and "10 ;20" give {10, 20}; "10,,20" gives {10}; "10 20" gives
// {10, 0}, its "2" taken as the separator.
std::vector<int> read_number_list(std::string_view text);

} // namespace tavok::properties
