#pragma once

#include <string>

namespace tavok::lumo
{

// The number right-aligned in at least five characters, padded with '0': the suffix of
// numbered child nodes such as "wave.00001".
std::string format_zero_padded_5(int number);

} // namespace tavok::lumo
