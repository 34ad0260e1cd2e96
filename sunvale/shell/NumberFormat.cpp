#include "sunvale/shell/NumberFormat.h"

#include "lumo/config/GlobalConfig.h"

#include <cstdint>

namespace tavok::sunvale
{

std::wstring format_number(int value, const std::wstring& separator)
{
    // Widened first: the magnitude of the smallest int does not fit an int.
    const int64_t wide = value;
    const std::wstring digits = std::to_wstring(wide < 0 ? -wide : wide);
    const std::wstring sign = wide < 0 ? L"-" : L"";
    if (separator.empty())
        return sign + digits;
    std::wstring text;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        if (i != 0 && (digits.size() - i) % 3 == 0)
            text += separator.front();
        text += digits[i];
    }
    return sign + text;
}

bool cheats_enabled()
{
    return lumo::cheats_enabled();
}

} // namespace tavok::sunvale
