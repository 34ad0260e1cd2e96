#pragma once

#include "sunvale/towns/Town.h"

#include <memory>

namespace tavok::lumo
{
class StaticImage;
}

namespace tavok::sunvale
{

// The town that the town screen shows: the location's background picture behind the town's
// quest holders.
class SimpleTown : public Town
{
public:
    explicit SimpleTown(Game& game);
    SimpleTown(Game& game, std::string name);
    ~SimpleTown() override;

    // Its own version word (0), then the town record.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;
    // Puts the picture "data/game/towns/" + name at the parent's origin; a missing picture
    // leaves the town without a background.
    void show(lumo::Control* parent) override;
    void hide() override;

    const lumo::StaticImage* picture() const { return picture_.get(); }

private:
    std::unique_ptr<lumo::StaticImage> picture_; // made at the first show
};

} // namespace tavok::sunvale
