/*
 * Measures and draws text with glyphs cut from pictures, using the font layers that suit the
 * current point size, scale and tags. Setters only mark the active layers as out of date; Prepare
 * rebuilds them before the next measuring or drawing. Draw looks the text up in a line cache, has
 * Layout place the glyphs relative to the origin when no current line is there, and Paint shifts
 * the result to its position. Layout and Paint use buffers shared by the whole process, so they
 * must run under the pool lock that Draw holds.
 */
#include "zest/font/ImageFont.h"

#include "zest/font/FontData.h"
#include "zest/font/FontHost.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/CriticalSection.h"
#include "zest/util/CriticalSectionLock.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Zest
{

namespace
{

// Each glyph takes one command per active layer, so with two layers a line is cut off after 2048
// characters.
constexpr int kPoolSize = 4096;
constexpr int kOrderLists = 256;

// Commands are linked by their index in the pool; a next of -1 ends the list.
struct GlyphDrawCommand
{
    Image* image = nullptr;
    int x = 0;
    int y = 0;
    Rect source;
    int drawMode = -1;
    Color color;
    int next = -1;
    const GlyphRuns* runs = nullptr;
};

// One pool of draw commands for every image font of the process, sorted into lists by draw
// order; the lock covers a whole drawing call.
struct GlyphPool
{
    CriticalSection lock;
    std::array<GlyphDrawCommand, kPoolSize> commands;
    // Layout fills both arrays with -1 before use, because 0 is the index of a real command.
    std::array<int, kOrderLists> first{};
    std::array<int, kOrderLists> last{};
    // What a call draws of each active layer, the same for all its glyphs.
    struct LayerDraw
    {
        const ActiveFontLayer* active;
        double factor;
        Color tint;
        bool trimToInk;
    };
    // Holds pointers into the active layers of the font being laid out, so it is refilled by every
    // Layout and means nothing afterwards.
    std::vector<LayerDraw> layers;
    // A run's glyphs placed where a call draws them.
    std::vector<ImageBlit> run;
};

GlyphPool& Pool()
{
    static GlyphPool pool;
    return pool;
}

int Trunc(double v)
{
    // Rounds towards zero on both sides: 1.5 becomes 1 and -1.5 becomes -1.
    return static_cast<int>(std::trunc(v));
}

const CharData& EmptyGlyph()
{
    // Static because callers keep a reference to it.
    static const CharData empty;
    return empty;
}

// A missing page falls back to page 0 with the same low byte.
const CharData& GlyphOf(const FontLayer& layer, uint32_t c)
{
    // Without page 1, code 0x0141 is drawn as 0x41. An empty slot in an existing page does not
    // fall back.
    if (const CharData* glyph = layer.FindGlyph(c))
        return *glyph;
    if (const CharData* glyph = layer.FindGlyph(c & 0xFF))
        return *glyph;
    return EmptyGlyph();
}

int KerningOf(const CharData& previous, uint32_t c)
{
    // The left glyph of a pair stores the kerning, keyed by the code of the right one; an unlisted
    // pair has none.
    const auto it = previous.mKerning.find(static_cast<uint16_t>(c));
    return it == previous.mKerning.end() ? 0 : it->second;
}

int ModulateChannel(int color, int mult, int add)
{
    // With color 128, mult 128 and add 20 this is 64 + 20 = 84. Only the upper end is limited.
    return std::min(255, color * mult / 255 + add);
}

uint32_t CodeOf(wchar_t c)
{
    return static_cast<uint32_t>(c);
}

uint32_t CodeOf(char c)
{
    // Going through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes 233 instead of a
    // huge sign-extended number, so Map can look it up in its table.
    return static_cast<unsigned char>(c);
}

} // namespace

ImageFont::ImageFont(FontHost* host, const std::string& descriptorFile) : mData(new FontData)
{
    // This reference is given back in the destructor.
    mData->AddRef();
    mData->Load(host, descriptorFile);
    mPointSize = mData->mDefaultPointSize;
    BuildActiveLayers();
    mLayersBuilt = true;
}

ImageFont::ImageFont(MemoryImage* image, const std::string& widthsFile) : mData(new FontData)
{
    mData->AddRef();
    mData->LoadLegacy(image, widthsFile);
    mPointSize = mData->mDefaultPointSize;
    BuildActiveLayers();
    mLayersBuilt = true;
}

ImageFont::ImageFont(FontHost* host, MemoryImage* image) : mData(new FontData)
{
    mData->AddRef();
    mData->mApp = host;
    // No descriptor is read here, so the data is marked loaded by hand; otherwise
    // BuildActiveLayers and Draw would return early.
    mData->mLoaded = true;
    FontLayer* layer = mData->AddLayer(FontLayer(mData), L"");
    layer->mImage = image;
    // The layers are not built yet, so glyphs stored before the first measuring or drawing are
    // still picked up by Prepare.
    layer->mGlyphHeight = layer->mAscent = image ? image->GetHeight() : 0;
}

// The copy shares the font data and adds a reference to it. Active layers are copied only when
// they are up to date; otherwise the copy builds its own in Prepare.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mData(other.mData), mPointSize(other.mPointSize), mTags(other.mTags),
      mLayersBuilt(other.mLayersBuilt), mScale(other.mScale), mWhitenScaledImages(other.mWhitenScaledImages)
{
    mData->AddRef();
    if (mLayersBuilt)
        for (const ActiveFontLayer& active : other.mActiveLayers)
            mActiveLayers.emplace_back(active);
}

ImageFont::~ImageFont()
{
    // Active layers point into the layers of mData, so they go before the reference that may be
    // the last one.
    mActiveLayers.clear();
    mData->Release();
}

Font* ImageFont::Clone() const
{
    return new ImageFont(*this);
}

// Every path that reads mActiveLayers for measuring or drawing passes through here first, so
// several setter calls in a row cost a single rebuild.
void ImageFont::Prepare()
{
    if (mLayersBuilt)
        return;
    BuildActiveLayers();
    mLayersBuilt = true;
}

void ImageFont::SetPointSize(int pointSize)
{
    mPointSize = pointSize;
    mLayersBuilt = false;
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mLayersBuilt = false;
}

int ImageFont::GetDefaultPointSize() const
{
    return mData->mDefaultPointSize;
}

bool ImageFont::AddTag(const std::string& tag)
{
    if (HasTag(tag))
        return false;
    // Tags are kept in upper case, which makes adding, removing and finding them ignore case.
    // BuildActiveLayers compares a layer's tags as they stand, so those match only when they are
    // in upper case too.
    mTags.push_back(WStringToUpper(StringToWString(tag)));
    mLayersBuilt = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    const auto it = std::find(mTags.begin(), mTags.end(), WStringToUpper(StringToWString(tag)));
    if (it == mTags.end())
        return false;
    mTags.erase(it);
    mLayersBuilt = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const
{
    return std::find(mTags.begin(), mTags.end(), WStringToUpper(StringToWString(tag))) != mTags.end();
}

std::wstring ImageFont::GetDefine(const std::string& name)
{
    const DataElement* value = mData->FindDefine(StringToWString(name));
    // An unknown name and a define with empty text both give an empty string.
    return value ? DescParserW::ElementToText(value) : std::wstring();
}

uint32_t ImageFont::Map(uint32_t c) const
{
    // The table covers the first 256 codes; higher ones stand for themselves. Glyph and kerning
    // lookups both expect mapped codes.
    return c < 256 ? mData->mCharMap[c] : c;
}

double ImageFont::LayerFactor(const FontLayer& layer) const
{
    // A layer without a point size follows the scale alone. A 12 point layer shown at 18 points
    // and scale 1 gets 1.5.
    return layer.mPointSize != 0 ? mPointSize * mScale / layer.mPointSize : mScale;
}

void ImageFont::BuildActiveLayers()
{
    // Cached lines point to pictures that the active layers may own, so they must be gone before
    // those layers are cleared.
    mLineCache->Clear();
    if (!mData->mLoaded)
        return;
    mActiveLayers.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    // The smallest ascent padding and the largest line spacing offset are wanted, and the latter
    // may be negative, so the first layer has to set both; comparing with the initial 0 would
    // distort them.
    bool first = true;
    for (FontLayer& layer : mData->mLayers)
    {
        // A maximum of -1 means no upper limit; both ends of the range are included.
        if (mPointSize < layer.mMinPointSize ||
            (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize))
            continue;
        auto has = [&](const std::wstring& tag)
        { return std::find(mTags.begin(), mTags.end(), tag) != mTags.end(); };
        // Every required tag must be set and no excluded one; empty lists let the layer through.
        if (!std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(), has) ||
            std::any_of(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), has))
            continue;
        BuildLayer(layer);
        double from = 1.0;
        double to = mScale;
        if (layer.mPointSize != 0 && !(mScale == 1.0 && layer.mPointSize == mPointSize))
        {
            from = layer.mPointSize;
            to = mPointSize * mScale;
        }
        // Multiplies before dividing: an ascent of 10 in a 12 point layer shown at 18 points is 10
        // * 18 / 12 = 15.
        auto scaled = [&](int v) { return Trunc(v * to / from); };
        mAscent = std::max(mAscent, scaled(layer.mAscent));
        // A fixed height, when given, replaces the height measured from the glyphs.
        mHeight =
            std::max(mHeight, scaled(layer.mFixedHeight != 0 ? layer.mFixedHeight : layer.mGlyphHeight));
        mAscentPadding =
            first ? scaled(layer.mAscentPadding) : std::min(mAscentPadding, scaled(layer.mAscentPadding));
        mLineSpacingOffset = first ? scaled(layer.mLineSpacingOffset)
                                   : std::max(mLineSpacingOffset, scaled(layer.mLineSpacingOffset));
        first = false;
    }
}

// Appends an active layer that either uses the layer's own picture, when no scaling is needed, or
// owns a new picture with all glyphs resized. In both cases mGlyphRects gets a page for each glyph
// page, telling where the glyphs lie in mGlyphImage.
void ImageFont::BuildLayer(FontLayer& layer)
{
    ActiveFontLayer& active = mActiveLayers.emplace_back();
    active.mLayer = &layer;
    Image* picture = layer.mImage;
    if (mScale == 1.0 && (layer.mPointSize == 0 || layer.mPointSize == mPointSize))
    {
        active.mGlyphImage = picture;
        for (size_t page = 0; page < layer.mGlyphPages.size(); ++page)
            if (layer.mGlyphPages[page])
            {
                auto& rects = active.mGlyphRects[page] = std::make_unique<ActiveFontLayer::RectPage>();
                for (size_t slot = 0; slot < 256; ++slot)
                    (*rects)[slot] = (*layer.mGlyphPages[page])[slot].mImageRect;
            }
        return;
    }
    double from = 1.0;
    double to = mScale;
    if (layer.mPointSize != 0)
    {
        from = layer.mPointSize;
        to = mPointSize * mScale;
    }
    // The scaled glyphs stand side by side in one row. At 12 to 18 points, widths 10 and 7 become
    // 15 and 10, so the second starts at x = 15 and the picture so far is 25 wide.
    int x = 0;
    int rowHeight = 0;
    for (size_t page = 0; page < layer.mGlyphPages.size(); ++page)
    {
        if (!layer.mGlyphPages[page])
            continue;
        auto& rects = active.mGlyphRects[page] = std::make_unique<ActiveFontLayer::RectPage>();
        for (size_t slot = 0; slot < 256; ++slot)
        {
            const Rect& r = (*layer.mGlyphPages[page])[slot].mImageRect;
            // Negative sizes are raised to 0, so x never moves back and glyphs cannot overlap.
            const int w = std::max(0, Trunc(r.mWidth * to / from));
            const int h = std::max(0, Trunc(r.mHeight * to / from));
            (*rects)[slot] = Rect(x, 0, w, h);
            x += w;
            rowHeight = std::max(rowHeight, h);
        }
    }
    FontHost* host = mData->mApp;
    // The font data may have no host; the picture is then created with a null one.
    active.mOwnedImage = std::make_unique<MemoryImage>(host ? host->GetImageHost() : nullptr);
    MemoryImage& scaled = *active.mOwnedImage;
    scaled.Create(x, rowHeight);
    if (picture)
    {
        Graphics g(&scaled);
        // A second pass is needed because the picture's size is known only after all glyphs have
        // been measured.
        for (size_t page = 0; page < layer.mGlyphPages.size(); ++page)
            if (layer.mGlyphPages[page])
                for (size_t slot = 0; slot < 256; ++slot)
                {
                    const Rect& dest = (*active.mGlyphRects[page])[slot];
                    if (dest.mWidth > 0 && dest.mHeight > 0)
                        g.DrawImage(picture, dest, (*layer.mGlyphPages[page])[slot].mImageRect);
                }
    }
    if (mWhitenScaledImages && scaled.GetWidth() > 0 && scaled.GetHeight() > 0)
    {
        uint32_t* bits = scaled.GetBits();
        // Turns the colour white and keeps the alpha: 0x80402010 becomes 0x80FFFFFF.
        for (int i = 0; i < scaled.GetWidth() * scaled.GetHeight(); ++i)
            bits[i] |= 0x00FFFFFF;
        // The pixels were written directly through the pointer, so the image has to be told.
        scaled.MarkBitsChanged();
    }
    scaled.Palletize();
    active.mGlyphImage = &scaled;
}

// Gives the widest advance over the active layers, at least 0, including the gap between previous
// and c. At factor 1.5, a width of 7 gives 10, and spacing 1 with kerning -2 gives -1, together 9.
// A previous of 0 means c starts the text, so no gap is added.
int ImageFont::AdvanceOf(uint32_t c, uint32_t previous)
{
    Prepare();
    c = Map(c);
    // Tested before mapping, because the table could turn 0 into another code.
    if (previous != 0)
        previous = Map(previous);
    int result = 0;
    for (const ActiveFontLayer& active : mActiveLayers)
    {
        const FontLayer& layer = *active.mLayer;
        const double factor = LayerFactor(layer);
        int advance = Trunc(GlyphOf(layer, c).mWidth * factor);
        if (previous != 0)
            advance += Trunc((layer.mSpacing + KerningOf(GlyphOf(layer, previous), c)) * factor);
        result = std::max(result, advance);
    }
    return result;
}

int ImageFont::CharWidthKerned(wchar_t c, wchar_t previous)
{
    return AdvanceOf(CodeOf(c), CodeOf(previous));
}

int ImageFont::CharWidth(wchar_t c)
{
    return CharWidthKerned(c, 0);
}

// Adds up the advances, each with the gap to the character before it. The codes are passed
// unmapped, since AdvanceOf maps them itself.
template <class Text> int ImageFont::WidthOf(const Text& text)
{
    int width = 0;
    uint32_t previous = 0;
    for (const auto c : text)
    {
        width += AdvanceOf(CodeOf(c), previous);
        previous = CodeOf(c);
    }
    return width;
}

int ImageFont::StringWidth(const std::wstring& text)
{
    return WidthOf(text);
}

int ImageFont::CharWidthKernedA(char c, char previous)
{
    return AdvanceOf(CodeOf(c), CodeOf(previous));
}

int ImageFont::CharWidthA(char c)
{
    return CharWidthKernedA(c, 0);
}

int ImageFont::StringWidthA(const std::string& text)
{
    return WidthOf(text);
}

void ImageFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                           const Rect& clip)
{
    DrawStringEx(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringA(Graphics* g, int x, int y, const std::string& text, const Color& color,
                            const Rect& clip)
{
    DrawStringExA(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                             const Rect&, std::list<Rect>* drawnAreas, int* width)
{
    Draw(g, x, y, text, color, drawnAreas, width);
}

void ImageFont::DrawStringExA(Graphics* g, int x, int y, const std::string& text, const Color& color,
                              const Rect&, std::list<Rect>* drawnAreas, int* width)
{
    Draw(g, x, y, text, color, drawnAreas, width);
}

template <class Text>
void ImageFont::Draw(Graphics* g, int x, int y, const Text& text, const Color& color,
                     std::list<Rect>* drawnAreas, int* width)
{
    GlyphPool& pool = Pool();
    // Held until Paint is done, because layout and painting both use the pool's buffers, which
    // other fonts share.
    CriticalSectionLock lock(pool.lock);
    if (drawnAreas)
        drawnAreas->clear();
    if (!mData->mLoaded)
    {
        // Callers get a width of 0 and no areas even when nothing can be drawn.
        if (width)
            *width = 0;
        return;
    }
    // Has to come before the cache lookup: a rebuild clears the cache and would leave the line
    // found dangling.
    Prepare();
    // Holds what Layout reads from outside the font: the colour goes into the tints, the draw mode
    // and 3D flag decide on trimming. The position is absent, so text that moves reuses its line.
    const TextLineKey key{color, g->GetDrawMode(), g->mIs3D};
    TextLine* line = mLineCache->Find(text, key);
    // A line laid out with older glyph ink is thrown away and laid out again.
    if (line && !InkCurrent(*line))
    {
        mLineCache->Remove(line);
        line = nullptr;
    }
    if (!line)
        line = mLineCache->Insert(text, key, Layout(g, text, color));
    if (drawnAreas)
        for (const Rect& area : line->areas)
            drawnAreas->push_back(Rect(area.mX + x, area.mY + y, area.mWidth, area.mHeight));
    if (width)
        *width = line->width;
    Paint(g, x, y, *line);
}

// Places the glyphs with the pen starting at 0, sorts them into lists by draw order and joins them
// into runs. The caller must hold the pool lock and have called Prepare.
template <class Text>
std::unique_ptr<TextLine> ImageFont::Layout(Graphics* g, const Text& text, const Color& color)
{
    GlyphPool& pool = Pool();
    pool.first.fill(-1);
    pool.last.fill(-1);
    int used = 0;
    auto line = std::make_unique<TextLine>();

    pool.layers.clear();
    for (const ActiveFontLayer& active : mActiveLayers)
    {
        const FontLayer& layer = *active.mLayer;
        const Color tint(ModulateChannel(color.mRed, layer.mColorMult.mRed, layer.mColorAdd.mRed),
                         ModulateChannel(color.mGreen, layer.mColorMult.mGreen, layer.mColorAdd.mGreen),
                         ModulateChannel(color.mBlue, layer.mColorMult.mBlue, layer.mColorAdd.mBlue),
                         ModulateChannel(color.mAlpha, layer.mColorMult.mAlpha, layer.mColorAdd.mAlpha));
        // Only the inked part of a glyph is blended in the normal mode: the same pixels change, and
        // the margins cost nothing. Direct3D samples the whole rectangle; what it draws stays as it was.
        const bool trim =
            !g->mIs3D && (layer.mDrawMode == -1 ? g->GetDrawMode() : layer.mDrawMode) == DRAWMODE_NORMAL;
        pool.layers.push_back({&active, LayerFactor(layer), tint, trim});
    }

    int pen = 0;
    bool poolFull = false;
    // Each character is mapped once, as the next one, and then becomes the current one. 0 stands
    // for the end of the text and switches spacing and kerning off.
    uint32_t next = text.empty() ? 0 : Map(CodeOf(text[0]));
    for (size_t i = 0; i < text.size() && !poolFull; ++i)
    {
        const uint32_t c = next;
        next = i + 1 < text.size() ? Map(CodeOf(text[i + 1])) : 0;
        // Starting at the pen means the widest layer decides and the pen never moves left, even
        // when kerning outweighs the advance.
        int layerEnd = pen;
        for (const GlyphPool::LayerDraw& step : pool.layers)
        {
            const ActiveFontLayer& active = *step.active;
            const FontLayer& layer = *active.mLayer;
            const double factor = step.factor;
            const CharData& glyph = GlyphOf(layer, c);
            const Rect& source = active.GlyphRect(c);
            const int kerning = next != 0 ? KerningOf(glyph, next) : 0;
            int gx, gy, advance, spacing;
            if (factor == 1.0)
            {
                gx = pen + layer.mOffsetX + glyph.mOffsetX;
                // y is the baseline, so glyphs start above it: ascent 12 and a glyph offset of 2
                // give -10.
                gy = layer.mOffsetY + glyph.mOffsetY - layer.mAscent;
                advance = glyph.mWidth;
                spacing = next != 0 ? layer.mSpacing + kerning : 0;
            }
            else
            {
                gx = pen + Trunc(factor * (layer.mOffsetX + glyph.mOffsetX));
                // The same distance as in the unscaled case, scaled and cut towards the baseline:
                // at factor 1.5 those numbers give -15.
                gy = -Trunc(factor * (layer.mAscent - layer.mOffsetY - glyph.mOffsetY));
                advance = Trunc(factor * glyph.mWidth);
                spacing = next != 0 ? Trunc(factor * (layer.mSpacing + kerning)) : 0;
            }
            // Order 0 goes to list 128, which leaves room for negative orders; sums beyond either
            // end share the outermost list.
            const int list = std::clamp(layer.mBaseOrder + glyph.mOrder + 128, 0, kOrderLists - 1);
            if (used == kPoolSize)
            {
                poolFull = true;
                break;
            }
            GlyphDrawCommand& command = pool.commands[used];
            command =
                GlyphDrawCommand{active.mGlyphImage, gx, gy, source, layer.mDrawMode, step.tint, -1, nullptr};
            // The position moves by as much as is cut off: when the ink starts 2 pixels right of
            // and 3 below the cell's corner, x grows by 2 and y by 3, and the ink stays in place.
            if (step.trimToInk)
            {
                const ActiveFontLayer::Ink ink = active.InkWithRuns(c);
                command.source = ink.rect;
                command.runs = ink.runs;
                command.x += command.source.mX - source.mX;
                command.y += command.source.mY - source.mY;
            }
            // Appending at the tail keeps text order within a list, so later glyphs cover earlier
            // ones.
            if (pool.last[list] < 0)
                pool.first[list] = used;
            else
                pool.commands[pool.last[list]].next = used;
            pool.last[list] = used;
            ++used;
            // The reported area is the whole glyph cell, also when only its ink is drawn.
            line->areas.push_back(Rect(gx, gy, source.mWidth, source.mHeight));
            layerEnd = std::max(layerEnd, pen + advance + spacing);
        }
        // The layers queued before a full pool are drawn, so their advance counts.
        pen = layerEnd;
    }
    line->width = pen;

    // Consecutive glyphs of one picture, mode and colour go to the destination in one call.
    TextLine::Run* run = nullptr;
    // Lists are walked from the lowest order up, so higher orders are painted on top.
    for (int list = 0; list < kOrderLists; ++list)
        for (int index = pool.first[list]; index >= 0; index = pool.commands[index].next)
        {
            const GlyphDrawCommand& command = pool.commands[index];
            // A layer without a picture has already counted for areas and width, but has nothing
            // to paint.
            if (!command.image)
                continue;
            // Only neighbours are joined; gathering equal glyphs from further on would change what
            // covers what.
            if (!run || command.image != run->image || command.drawMode != run->drawMode ||
                command.color != run->color)
            {
                run = &line->runs.emplace_back();
                run->image = command.image;
                run->drawMode = command.drawMode;
                run->color = command.color;
            }
            run->blits.push_back(ImageBlit{command.x, command.y, command.source, command.runs});
        }
    // One version per active layer, in their order, for InkCurrent to compare.
    for (const ActiveFontLayer& active : mActiveLayers)
        line->inkVersions.push_back(active.InkVersion());
    return line;
}

// True when the line has exactly one recorded version for each active layer and all of them still
// match; a differing count also makes it out of date.
bool ImageFont::InkCurrent(const TextLine& line) const
{
    size_t i = 0;
    for (const ActiveFontLayer& active : mActiveLayers)
        if (i >= line.inkVersions.size() || line.inkVersions[i++] != active.InkVersion())
            return false;
    return i == line.inkVersions.size();
}

namespace
{

// The count is raised before the comparison, so the fourth painting of a run is the one that
// prepares it.
constexpr int kDrawsBeforePreparing = 3;

// The largest area a line is prepared over: preparing lays it out in pictures of that size.
constexpr long long kMaxLineArea = 1 << 20;

// The run's glyphs as one prepared line; null unless every glyph that draws anything is prepared.
std::unique_ptr<GlyphLine> PrepareLine(const TextLine::Run& run)
{
    std::vector<GlyphLine::Placement> glyphs;
    // Wide integers, so that the area of a very long line does not overflow before it is compared
    // with the limit.
    long long left = 0, top = 0, right = 0, bottom = 0;
    for (const ImageBlit& blit : run.blits)
    {
        const Rect& r = blit.source;
        // Glyphs without pixels, such as a typical space, neither stretch the bounds nor prevent
        // preparing.
        if (r.mWidth <= 0 || r.mHeight <= 0)
            continue;
        if (!blit.runs)
            return nullptr;
        // The first drawn glyph sets the bounds; starting from 0 would include the origin even if
        // no glyph touches it.
        const bool first = glyphs.empty();
        left = first ? blit.x : std::min<long long>(left, blit.x);
        top = first ? blit.y : std::min<long long>(top, blit.y);
        right = first ? blit.x + r.mWidth : std::max<long long>(right, blit.x + r.mWidth);
        bottom = first ? blit.y + r.mHeight : std::max<long long>(bottom, blit.y + r.mHeight);
        glyphs.push_back({blit.x, blit.y, blit.runs});
    }
    if ((right - left) * (bottom - top) > kMaxLineArea)
        return nullptr;
    return std::make_unique<GlyphLine>(glyphs);
}

} // namespace

// Draws the runs in order at (x, y) and leaves the graphics object's colour, draw mode and
// colorizing as they were. It also counts draws in the cached line, which is why the line is not
// const.
void ImageFont::Paint(Graphics* g, int x, int y, TextLine& line)
{
    std::vector<ImageBlit>& placed = Pool().run;
    const bool colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);
    const Color saved = g->GetColor();
    const int mode = g->GetDrawMode();
    for (TextLine::Run& run : line.runs)
    {
        // A run with mode -1 uses the mode the caller had set.
        if (run.drawMode != -1)
            g->SetDrawMode(run.drawMode);
        g->SetColor(run.color);
        // Preparing costs about two draws glyph by glyph, so only a line drawn a few times already,
        // and likely again, is prepared.
        if (!run.lineTried && ++run.draws > kDrawsBeforePreparing)
        {
            // Set whatever the outcome, so a run that cannot be prepared is not tried on every
            // later draw.
            run.lineTried = true;
            run.line = PrepareLine(run);
            mLineCache->Grew(&line);
        }
        // When there is no prepared line, or the graphics object declines it, the glyphs are
        // shifted into the shared buffer and drawn as separate blits.
        if (!run.line || !g->DrawGlyphLine(run.image, *run.line, x, y))
        {
            placed.clear();
            for (const ImageBlit& blit : run.blits)
                placed.push_back(ImageBlit{blit.x + x, blit.y + y, blit.source, blit.runs});
            g->DrawImages(run.image, placed.data(), static_cast<int>(placed.size()));
        }
        // Put back after every run, so that a following run with mode -1 does not inherit this
        // one's mode.
        g->SetDrawMode(mode);
    }
    g->SetColor(saved);
    g->SetColorizeImages(colorize);
}

} // namespace Zest
