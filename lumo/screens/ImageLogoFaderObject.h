#pragma once

#include "lumo/screens/LogoFaderObject.h"

#include <memory>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{

// A picture stretched over the whole screen.
class ImageLogoFaderObject : public LogoFaderObject
{
public:
    explicit ImageLogoFaderObject(std::shared_ptr<Zest::Image> image);

    // Straight onto the destination image: the graphics' translation and clip do not apply.
    void draw(Zest::Graphics* graphics, float opacity) override;

private:
    std::shared_ptr<Zest::Image> image_;
};

} // namespace tavok::lumo
