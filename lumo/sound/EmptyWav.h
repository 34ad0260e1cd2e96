#pragma once

#include <string>

namespace tavok::lumo
{

// Writes a silent WAV file of 50 bytes (two silent 16-bit mono samples at 22,050 Hz) at the
// path, creating its folders, unless something of that name is there already; a later load of
// the name then finds a sound. False when nothing was written.
bool create_empty_wav(const std::string& path);

} // namespace tavok::lumo
