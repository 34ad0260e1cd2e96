#pragma once

#include <string>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

class Skin;

// The three skin images of a widget part: at rest, under the mouse and pressed. They count only
// as a whole: the first missing one ends the loading.
struct StateImages
{
    // The images of the ids path + each suffix, in order.
    static StateImages load(const Skin* skin, const std::string& path, const char* const (&suffixes)[3]);

    bool complete() const { return normal && active && selected; }

    Zest::Image* normal = nullptr; // not owned
    Zest::Image* active = nullptr;
    Zest::Image* selected = nullptr;
};

} // namespace tavok::lumo
