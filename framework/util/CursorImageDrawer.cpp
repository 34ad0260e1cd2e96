/*
 * Draws its image, when there is one, centred on the given point in whole pixels.
 */
#include "framework/util/CursorImageDrawer.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Zest
{

void CursorImageDrawer::Draw(Graphics* g, int x, int y)
{
    if (image_)
        g->DrawImage(image_, x - image_->GetWidth() / 2, y - image_->GetHeight() / 2);
}

} // namespace Zest
