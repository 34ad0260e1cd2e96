/*
 * Defines the shared opaque white and black, and copying a colour without its alpha.
 */
#include "zest/graphics/Color.h"

namespace Zest
{

const Color Color::White(255, 255, 255, 255);
const Color Color::Black(0, 0, 0, 255);

Color& Color::CopyOpaque(const Color& other)
{
    mRed = other.mRed;
    mGreen = other.mGreen;
    mBlue = other.mBlue;
    mAlpha = 255;
    return *this;
}

} // namespace Zest
