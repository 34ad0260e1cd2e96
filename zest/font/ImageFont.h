#pragma once

#include "zest/font/ActiveFontLayer.h"
#include "zest/font/Font.h"
#include "zest/font/TextLineCache.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{

class FontData;
class FontHost;
class FontLayer;
class CharData;
class MemoryImage;

// The font that draws from pictures: picks the layers of its font data that suit its point
// size and tags, scales them when asked, and draws each string layer by layer sorted by draw
// order, so that every shadow glyph lands before any face glyph.
class ImageFont : public Font
{
public:
    // From a descriptor file; a descriptor that fails leaves the font without layers.
    ImageFont(FontHost* host, const std::string& descriptorFile);
    // From a strip picture and a legacy widths file.
    ImageFont(MemoryImage* image, const std::string& widthsFile);
    // One unnamed layer over the picture; the creator fills its glyphs.
    ImageFont(FontHost* host, MemoryImage* image);
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    int StringWidth(const std::wstring& text) override;
    int CharWidth(wchar_t c) override;
    int CharWidthKerned(wchar_t c, wchar_t previous) override;
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const Rect& clip) override;
    Font* Clone() const override;

    virtual void BuildActiveLayers();
    // Draws with the baseline at y; fills drawnAreas with one rectangle per glyph and width
    // with the total advance.
    virtual void DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                              const Rect& clip, std::list<Rect>* drawnAreas, int* width);
    virtual void DrawStringExA(Graphics* g, int x, int y, const std::string& text, const Color& color,
                               const Rect& clip, std::list<Rect>* drawnAreas, int* width);
    virtual int CharWidthA(char c);
    virtual int CharWidthKernedA(char c, char previous);
    virtual int StringWidthA(const std::string& text);
    virtual void DrawStringA(Graphics* g, int x, int y, const std::string& text, const Color& color,
                             const Rect& clip);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize() const { return mPointSize; }
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize() const;
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag) const;
    virtual std::wstring GetDefine(const std::string& name);
    virtual void Prepare();

    FontData* mData;
    int mPointSize = 0;
    std::vector<std::wstring> mTags;
    bool mLayersBuilt = false;
    std::list<ActiveFontLayer> mActiveLayers;
    double mScale = 1.0;
    bool mWhitenScaledImages = false;

private:
    uint32_t Map(uint32_t c) const;
    // The scale of a layer: from its own point size to the font's.
    double LayerFactor(const FontLayer& layer) const;
    int AdvanceOf(uint32_t c, uint32_t previous);
    // The sum of every character's advance after the one before it.
    template <class Text> int WidthOf(const Text& text);
    template <class Text>
    void Draw(Graphics* g, int x, int y, const Text& text, const Color& color, std::list<Rect>* drawnAreas,
              int* width);
    // The string laid out at the origin, as the context would draw it.
    template <class Text> std::unique_ptr<TextLine> Layout(Graphics* g, const Text& text, const Color& color);
    // Whether the prepared glyphs a line refers to are still those of the layers.
    bool InkCurrent(const TextLine& line) const;
    void Paint(Graphics* g, int x, int y, TextLine& line);
    void BuildLayer(FontLayer& layer);

    // Lines drawn lately; cleared whenever the layers are built again.
    std::unique_ptr<TextLineCache> mLineCache = std::make_unique<TextLineCache>();
};

} // namespace Zest
