#pragma once

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::lumo
{

// One logo of a logo screen: it draws itself at an opacity from 0 to 1.
class LogoFaderObject
{
public:
    virtual ~LogoFaderObject() = default;

    virtual void draw(Zest::Graphics* graphics, float opacity) = 0;
    // True when the logo has nothing to show (a movie that cannot play): the screen passes over
    // it to the next one.
    virtual bool has_ended() { return false; }
};

} // namespace tavok::lumo
