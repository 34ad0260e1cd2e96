#pragma once

#include "zest/display/BaseCursorDrawer.h"

namespace Zest
{

class Image;

// Draws one image centred on the cursor position.
class CursorImageDrawer : public BaseCursorDrawer
{
public:
    // The image is not owned; null draws nothing.
    explicit CursorImageDrawer(Image* image) : image_(image) {}

    void Draw(Graphics* g, int x, int y) override;

private:
    Image* image_;
};

} // namespace Zest
