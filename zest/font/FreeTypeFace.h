#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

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
    // Whole-pixel advance of the character; 0 when the face cannot load it. Asked of FreeType
    // once per character, then kept: text layout measures every character many times.
    int Advance(uint32_t c)
    {
        if (c < mLowAdvances.size() && mLowAdvances[c] >= 0)
            return mLowAdvances[c];
        return AdvanceAskingOnce(c);
    }
    // Calls plot(x, y, coverage) for every covered pixel, relative to the pen on the baseline.
    void Render(uint32_t c, const std::function<void(int x, int y, uint8_t coverage)>& plot);

private:
    explicit FreeTypeFace(FT_FaceRec_* face, bool bold);
    bool Load(uint32_t c, bool render);
    int AdvanceAskingOnce(uint32_t c);
    int LoadAdvance(uint32_t c);

    FT_FaceRec_* mFace;
    bool mBold;
    int mAscent = 0;
    int mHeight = 0;
    // Advances of the first 256 characters (-1: not asked yet) and of the rest.
    std::array<int, 256> mLowAdvances;
    std::unordered_map<uint32_t, int> mHighAdvances;
};

} // namespace Zest
