#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct FT_FaceRec_;

namespace Zest
{

// One font file opened with FreeType at a pixel size: metrics, advances and antialiased glyph
// coverage. Used by one thread at a time.
class FreeTypeFace
{
public:
    // Null when the file does not open as a font.
    static std::unique_ptr<FreeTypeFace> Open(const std::string& file, int index, int pixelSize, bool bold);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    int Ascent() const { return mAscent; }
    int Height() const { return mHeight; }
    // Whole-pixel advance of the character; 0 when the face cannot load it.
    int Advance(uint32_t c);
    // Calls plot(x, y, coverage) for every covered pixel, relative to the pen on the baseline.
    void Render(uint32_t c, const std::function<void(int x, int y, uint8_t coverage)>& plot);

private:
    explicit FreeTypeFace(FT_FaceRec_* face, bool bold);
    bool Load(uint32_t c, bool render);

    FT_FaceRec_* mFace;
    bool mBold;
    int mAscent = 0;
    int mHeight = 0;
};

} // namespace Zest
