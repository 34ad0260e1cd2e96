/*
 * Measures text with an installed face and draws it through a picture of 256 glyphs. Both
 * construction paths end in Create, which finds the face file and opens it. The first DrawString
 * calls BuildGlyphFont, which renders each Windows-1252 byte into its own cell of one wide picture
 * and makes an image font from the inked parts. Without an open face, widths are 0 and the cells
 * stay blank.
 */
#include "zest/font/SysFont.h"

#include "zest/app/ZestAppBase.h"
#include "zest/font/FontData.h"
#include "zest/font/FontHost.h"
#include "zest/font/FreeTypeFace.h"
#include "zest/font/GlyphInk.h"
#include "zest/font/ImageFont.h"
#include "zest/font/SystemFaceMatch.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdio>

namespace Zest
{

namespace
{

constexpr int kDotsPerInch = 96;

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The character the code page puts at a byte.
uint32_t AnsiCharacter(int byte)
{
    // 0x80 gives 0x20AC, the euro sign; 0x81 gives 0, which BuildGlyphFont leaves as a blank cell.
    if (byte >= 0x80 && byte < 0xA0)
        return kCp1252High[byte - 0x80];
    return static_cast<uint32_t>(byte);
}

std::shared_ptr<FontHost> HostOf(ZestAppBase* app)
{
    return app ? std::make_shared<AppFontHost>(*app) : nullptr;
}

} // namespace

SysFont::SysFont(const std::string& face, int pointSize, bool bold, bool italic, bool underline)
    : SysFont(gApp, face, pointSize, kAnsiCharset, bold, italic, underline)
{
}

SysFont::SysFont(ZestAppBase* app, const std::string& face, int pointSize, int, bool bold, bool italic,
                 bool underline)
    : mHost(HostOf(app)), mFace(face), mPointSize(pointSize), mBold(bold), mItalic(italic),
      mUnderline(underline)
{
    Create();
}

SysFont::SysFont(const SysFont& other)
    : Font(other), mHost(other.mHost), mFace(other.mFace), mPointSize(other.mPointSize), mBold(other.mBold),
      mItalic(other.mItalic), mUnderline(other.mUnderline)
{
    // The opened face has a single owner, so the copy finds and opens it again, and a fallback
    // warning is given again too. The glyph picture stays unset until the copy draws.
    Create();
}

SysFont::~SysFont() = default;

Font* SysFont::Clone() const
{
    return new SysFont(*this);
}

void SysFont::Create()
{
    const SystemFaceMatch::Result match = SystemFaceMatch::Find(mFace, mBold, mItalic);
    mFamily = match.mFamily;
    mWarning = match.mWarning;
    // A negative height asks for the character height: point size at 96 dots per inch.
    const int pixels = (mPointSize * kDotsPerInch + 36) / 72;
    // The 36 in the sum above is half of 72 and rounds to the nearest pixel: 11 points give 1092 /
    // 72 = 15, where plain division would give 14.
    if (!match.mFile.empty())
        mFreeType = FreeTypeFace::Open(match.mFile, match.mIndex, pixels, mBold);
    // A warning from the match is kept; this one is for a face that matched and yet did not open.
    if (!mFreeType && mWarning.empty())
        mWarning = "Font \"" + mFace + "\": " + match.mFile + " does not open";
    if (!mWarning.empty())
    {
        if (mHost)
            mHost->Warn(mWarning);
        else
            std::fprintf(stderr, "%s\n", mWarning.c_str());
    }
    mAscent = mFreeType ? mFreeType->Ascent() : 0;
    mHeight = mFreeType ? mFreeType->Height() : 0;
}

wchar_t SysFont::DrawnCharacter(wchar_t c)
{
    // This early return also keeps character 0 away from the loop, where it would match the
    // table's empty entries.
    if (static_cast<uint32_t>(c) < 256)
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == static_cast<uint32_t>(c))
            return static_cast<wchar_t>(0x80 + i);
    return c;
}

int SysFont::StringWidth(const std::wstring& text)
{
    if (!mFreeType)
        return 0;
    // Each character is looked up by its Unicode value, not by the byte DrawnCharacter gives, and
    // no kerning is added.
    int width = 0;
    for (const wchar_t c : text)
        width += mFreeType->Advance(static_cast<uint32_t>(c));
    return width;
}

void SysFont::BuildGlyphFont()
{
    // A cell is twice the advance of W with the pen a quarter of the way in, which leaves room for
    // overhang: an advance of 16 gives cells of 32 with the pen at 8. The lower bounds of 1 keep
    // the picture from being empty when there is no face.
    const int cell = 2 * std::max(1, mFreeType ? mFreeType->Advance('W') : 0);
    const int leftMargin = cell / 4;
    const int topMargin = mHeight / 2;
    const int pictureHeight = std::max(1, 2 * mHeight);
    const int pictureWidth = 257 * cell;
    mGlyphImage = std::make_unique<MemoryImage>(mHost ? mHost->GetImageHost() : nullptr);
    mGlyphImage->Create(pictureWidth, pictureHeight);
    uint32_t* bits = mGlyphImage->GetBits();
    // White with alpha 0. Rendering changes only the alpha, so the picture holds coverage and no
    // colour of its own.
    std::fill(bits, bits + static_cast<size_t>(pictureWidth) * pictureHeight, 0x00FFFFFFu);
    const int baseline = topMargin + mAscent;
    std::array<int, 256> advances{};
    for (int code = 0; code < 256; ++code)
    {
        const uint32_t c = AnsiCharacter(code);
        if (!mFreeType || c == 0)
            continue;
        const int penX = leftMargin + code * cell;
        // Coverage outside the cell would bleed into a neighbour.
        mFreeType->Render(c,
                          [&](int x, int y, uint8_t coverage)
                          {
                              const int px = penX + x;
                              const int py = baseline + y;
                              if (px >= code * cell && px < (code + 1) * cell && py >= 0 &&
                                  py < pictureHeight)
                                  bits[static_cast<size_t>(py) * pictureWidth + px] =
                                      uint32_t(coverage) << 24 | 0x00FFFFFFu;
                          });
        advances[code] = mFreeType->Advance(c);
        // The line covers the whole advance, so the underlines of neighbouring characters join up,
        // and even a space gets ink. It is drawn after the glyph and stops at the cell's edge.
        if (mUnderline && baseline + 1 < pictureHeight)
            for (int x = penX; x < std::min(penX + advances[code], (code + 1) * cell); ++x)
                bits[static_cast<size_t>(baseline + 1) * pictureWidth + x] = 0xFFFFFFFFu;
    }
    mGlyphImage->MarkBitsChanged();

    bits = mGlyphImage->GetBits();
    // The image font gets a plain pointer to the picture. mGlyphImage is declared before
    // mGlyphFont, so the picture is destroyed after the font.
    mGlyphFont = std::make_unique<ImageFont>(mHost.get(), mGlyphImage.get());
    FontLayer& layer = mGlyphFont->mData->mLayers.front();
    layer.mAscent = mAscent;
    layer.mFixedHeight = mHeight;
    for (int code = 0; code < 256; ++code)
    {
        CharData& glyph = layer.GlyphForWrite(static_cast<uint32_t>(code));
        // Only the inked part of the cell is kept: the same pixels land in the same places, and
        // the empty margins cost no blending.
        const Rect ink = GlyphInk(Rect(code * cell, 0, cell, pictureHeight), [&](int y, int x)
                                  { return bits[static_cast<size_t>(y) * pictureWidth + x]; });
        glyph.mImageRect = ink;
        glyph.mWidth = advances[code];
        // Trimming moved the rectangle's corner, and the offsets make up for it, measured from the
        // pen and from the top of the line. With cells of 32 and a margin of 8, code 65 starts at
        // 2080; ink from 2090 gives an offset of 2.
        glyph.mOffsetX = ink.mX - code * cell - leftMargin;
        glyph.mOffsetY = ink.mY - topMargin;
    }
    // Comes after the ascent, height and glyphs have been filled in.
    mGlyphFont->BuildActiveLayers();
    mGlyphFont->mLayersBuilt = true;
}

void SysFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                         const Rect& clip)
{
    // Built on demand, so a font used only for measuring never pays for a picture.
    if (!mGlyphFont)
        BuildGlyphFont();
    // Text inside the code page's first 256 characters draws as it is, with no copy per call.
    uint32_t codes = 0; // every code's bits, a loop with no early exit that vectorises
    for (const wchar_t c : text)
        codes |= static_cast<uint32_t>(c);
    // A bit above the low eight in any character survives the OR: 0x41 with 0x20AC gives 0x20ED,
    // which takes the slower path.
    if (codes < 256)
        return mGlyphFont->DrawString(g, x, y, text, color, clip);
    std::wstring drawn(text);
    std::transform(drawn.begin(), drawn.end(), drawn.begin(), DrawnCharacter);
    mGlyphFont->DrawString(g, x, y, drawn, color, clip);
}

} // namespace Zest
