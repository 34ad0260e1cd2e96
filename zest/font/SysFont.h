#pragma once

#include "zest/font/Font.h"

#include <memory>
#include <string>

namespace Zest
{

class FontHost;
class FreeTypeFace;
class ImageFont;
class MemoryImage;
class ZestAppBase;

// A font made from an installed face: it measures text with the face's own metrics and draws
// through an image font holding the 256 characters of the Windows-1252 code page, rendered
// antialiased the first time it draws.
class SysFont : public Font
{
public:
    static constexpr int kAnsiCharset = 0;

    // For the application object, at 96 dots per inch.
    SysFont(const std::string& face, int pointSize, bool bold = false, bool italic = false,
            bool underline = false);
    // For the given application (null: none), at its screen resolution (96 here).
    SysFont(ZestAppBase* app, const std::string& face, int pointSize, int charset, bool bold, bool italic,
            bool underline);
    // Font data shared with the original; the copy renders its own glyph picture.
    SysFont(const SysFont& other);
    ~SysFont() override;

    int StringWidth(const std::wstring& text) override;
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const Rect& clip) override;
    Font* Clone() const override;

    // The warning given when the face fell back or could not be found; empty otherwise.
    const std::string& GetWarning() const { return mWarning; }
    // The family actually used.
    const std::string& GetFamily() const { return mFamily; }
    // The character a wide character is drawn with: Windows-1252 characters above 255 get their
    // byte; everything else is itself.
    static wchar_t DrawnCharacter(wchar_t c);

private:
    void Create();
    void BuildGlyphFont();

    std::shared_ptr<FontHost> mHost;
    std::string mFace;
    int mPointSize;
    bool mBold;
    bool mItalic;
    bool mUnderline;
    std::string mFamily;
    std::string mWarning;
    std::unique_ptr<FreeTypeFace> mFreeType;
    std::unique_ptr<MemoryImage> mGlyphImage;
    std::unique_ptr<ImageFont> mGlyphFont;
};

} // namespace Zest
