/*
 * Formats a number with leading zeros: 42 gives 00042, -42 gives -0042.
 */
#include "lumo/spots/ZeroPadded.h"

#include <cstdio>

namespace tavok::lumo
{

std::string format_zero_padded_5(int number)
{
    // A 32-bit int takes at most 11 characters, sign included, plus the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05d", number);
    return buffer;
}

} // namespace tavok::lumo
