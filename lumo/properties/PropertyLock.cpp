/*
 * Hands out one recursive mutex, built on the first call.
 */
#include "lumo/properties/PropertyLock.h"

namespace tavok::lumo
{

std::recursive_mutex& property_mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace tavok::lumo
