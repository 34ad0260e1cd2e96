#pragma once

#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"

#include <string>
#include <vector>

// A fixed-width fake font: every character is kWidth wide and drawn as a box; each DrawString
// call is recorded so tests see exact positions, texts and colours.
class BoxFont : public Zest::Font
{
public:
    static constexpr int kWidth = 10;

    struct Draw
    {
        int x;
        int y;
        std::wstring text;
        Zest::Color color;
    };

    BoxFont()
    {
        mAscent = 8;
        mAscentPadding = 1;
        mHeight = 12;
        mLineSpacingOffset = 2;
    }

    int StringWidth(const std::wstring& text) override { return static_cast<int>(text.size()) * kWidth; }
    void DrawString(Zest::Graphics* g, int x, int y, const std::wstring& text, const Zest::Color& color,
                    const Zest::Rect&) override
    {
        draws.push_back({x, y, text, color});
        g->SetColor(color);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] != L' ')
                g->FillRect(x + static_cast<int>(i) * kWidth + 1, y - mAscent, kWidth - 2, mAscent);
    }
    Zest::Font* Clone() const override { return new BoxFont(*this); }

    std::vector<Draw> draws;
};
