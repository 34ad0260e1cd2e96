#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Number and list readers for manifest attribute values. They read a leading number and stop at
// the first character that does not belong to it, as manifests written by hand expect.
namespace Zest::manifest
{

// Leading blanks, an optional sign, decimal digits; 0 when no number stands there. Values beyond
// the int range are clamped.
int LeadingInt(const std::string& text);
// As LeadingInt, but false (value untouched) when no digit stands there.
bool ScanInt(const std::string& text, int* value);
// Leading blanks, an optional "0x", hexadecimal digits; false (value untouched) when none.
bool ScanHex(const std::string& text, uint32_t* value);
// Leading blanks, then a decimal floating-point number; false (value untouched) when none.
bool ScanDouble(const std::string& text, double* value);
// The pieces of a text separated by commas, blanks, tabs, carriage returns and line feeds.
std::vector<std::string> SplitTags(const std::string& text);

} // namespace Zest::manifest
