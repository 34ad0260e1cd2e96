/*
 * Centres the cursor image by taking half its size from the position, rounding down.
 */
#include "zest/display/CursorImageDrawer.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace Zest
{

void CursorImageDrawer::Draw(Graphics* g, int x, int y)
{
    if (image_)
        g->DrawImage(image_, x - image_->GetWidth() / 2, y - image_->GetHeight() / 2);
}

} // namespace Zest
