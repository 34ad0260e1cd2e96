#include "sunvale/controls/ScrollBarControl.h"

#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/widget/ScrollbuttonWidget.h"

namespace tavok::sunvale
{

ScrollBarControl::ScrollBarControl(const std::string& path) : lumo::ScrollBar(path), holder_(path, false)
{
    using properties::make_property_updater;
    holder_.get_int("width", 0, make_property_updater<int>([this](int width) { mWidth = width; }));
    holder_.get_int("height", 0, make_property_updater<int>([this](int height) { mHeight = height; }));
    holder_.get_int("thumb_height", -1,
                    make_property_updater<int>([this](int size) { set_thumb_size(size); }));
}

int ScrollBarControl::GetThumbPosition()
{
    const int top = mUpButton->mHeight;
    // A maximum equal to the page size has nothing to scroll either, and would divide by zero.
    if (mMaxValue <= mPageSize)
        return top;
    return static_cast<int>((GetTrackSize() - GetThumbSize()) * mValue / (mMaxValue - mPageSize) + 0.5) + top;
}

} // namespace tavok::sunvale
