#pragma once

#include <mutex>

namespace tavok::lumo
{

// Guards the property managers, their sets and holders: the loading screens' worker builds
// objects that read properties while the main thread may create or drop holders of its own.
// Recursive because updaters run under it and may open holders themselves.
std::recursive_mutex& property_mutex();

} // namespace tavok::lumo
