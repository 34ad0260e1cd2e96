#include "zest/font/ActiveFontLayer.h"

#include "zest/font/FontData.h"
#include "zest/font/FontHost.h"
#include "zest/graphics/MemoryImage.h"

namespace Zest
{

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mLayer(other.mLayer), mGlyphImage(other.mGlyphImage)
{
    if (other.mOwnedImage)
    {
        FontHost* host = mLayer && mLayer->mOwner ? mLayer->mOwner->mApp : nullptr;
        mOwnedImage.reset(host ? host->CopyImage(other.mOwnedImage.get())
                               : new MemoryImage(*other.mOwnedImage));
        mGlyphImage = mOwnedImage.get();
    }
    for (size_t page = 0; page < mGlyphRects.size(); ++page)
        if (other.mGlyphRects[page])
            mGlyphRects[page] = std::make_unique<RectPage>(*other.mGlyphRects[page]);
}

ActiveFontLayer::~ActiveFontLayer() = default;

const Rect& ActiveFontLayer::GlyphRect(uint32_t c) const
{
    static const Rect kEmpty;
    const RectPage* page = c <= 0xFFFF ? mGlyphRects[c >> 8].get() : nullptr;
    if (!page)
        page = mGlyphRects[0].get();
    return page ? (*page)[c & 0xFF] : kEmpty;
}

} // namespace Zest
