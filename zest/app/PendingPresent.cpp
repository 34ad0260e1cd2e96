#include "zest/app/PendingPresent.h"

namespace Zest
{

void PendingPresent::NoteDrawn(const std::optional<Rect>& part)
{
    if (part)
        area_ = area_.Union(*part);
    else
        whole_ = true;
}

std::optional<Rect> PendingPresent::Take()
{
    // Nothing drawn yet the present is due: the whole image, as before parts existed.
    std::optional<Rect> part;
    if (!whole_ && !area_.IsEmpty())
        part = area_;
    Clear();
    return part;
}

void PendingPresent::Clear()
{
    whole_ = false;
    area_ = Rect();
}

} // namespace Zest
