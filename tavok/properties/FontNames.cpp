/*
 * Holds one replaceable, mutex-guarded function that turns font names into fonts.
 */
#include "tavok/properties/FontNames.h"

#include <mutex>
#include <utility>

namespace tavok::properties
{

namespace
{

struct Lookup
{
    std::mutex lock;
    FontLookup lookup;
};

Lookup& TheLookup()
{
    static Lookup lookup;
    return lookup;
}

} // namespace

void set_font_lookup(FontLookup lookup)
{
    Lookup& current = TheLookup();
    std::lock_guard guard(current.lock);
    current.lookup = std::move(lookup);
}

Zest::Font* font_or_null(const std::string& name)
{
    Lookup& current = TheLookup();
    // The lock stays held while the lookup runs, so a lookup must not call back into these two
    // functions.
    std::lock_guard guard(current.lock);
    return current.lookup ? current.lookup(name) : nullptr;
}

} // namespace tavok::properties
