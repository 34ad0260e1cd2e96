/*
 * Stands in for a drawing target and turns each overridden drawing call into one line of text in
 * calls, in the order made. The overrides format rectangles with R, colours with C and sources
 * with Name, then hand the parts to Log, which joins them. Nothing is drawn, so tests compare
 * strings instead of pixels. Several overrides leave arguments out of their line, and a difference
 * in those goes unseen.
 */
#pragma once

#include "zest/graphics/Image.h"

#include <sstream>
#include <string>
#include <vector>

// An image that records every slot call as one line of text, so tests see the exact calls.
class RecordingImage : public Zest::Image
{
public:
    // Only the size is set; no pixels are allocated here.
    RecordingImage(int width, int height)
    {
        mWidth = width;
        mHeight = height;
    }

    std::vector<std::string> calls;

    static std::string R(const Zest::Rect& r)
    {
        std::ostringstream s;
        s << "(" << r.mX << "," << r.mY << "," << r.mWidth << "," << r.mHeight << ")";
        return s.str();
    }
    // The hex digits are not padded: a value of 255 reads "#ff".
    static std::string C(const Zest::Color& c)
    {
        std::ostringstream s;
        s << "#" << std::hex << c.ToInt();
        return s.str();
    }
    // Each part is followed by a space and the last space is cut off, so at least one part is
    // needed. Numbers use the stream's default six digits: 0.1234567 reads 0.123457, and a bool
    // reads 0 or 1.
    template <class... T> void Log(const T&... parts)
    {
        std::ostringstream s;
        ((s << parts << " "), ...);
        std::string line = s.str();
        line.pop_back();
        calls.push_back(line);
    }

    void FillRect(const Zest::Rect& r, const Zest::Color& c, int mode) override
    {
        Log("FillRect", R(r), C(c), mode);
    }
    void DrawRect(const Zest::Rect& r, const Zest::Color& c, int mode) override
    {
        Log("DrawRect", R(r), C(c), mode);
    }
    void DrawLine(double x1, double y1, double x2, double y2, const Zest::Color&, int) override
    {
        Log("DrawLine", x1, y1, x2, y2);
    }
    void Blt(Zest::Image* src, int x, int y, const Zest::Rect& s, const Zest::Color& c, int mode) override
    {
        Log("Blt", Name(src), x, y, R(s), C(c), mode);
    }
    void BltMirror(Zest::Image* src, int x, int y, const Zest::Rect& s, const Zest::Color& c,
                   int mode) override
    {
        Log("BltMirror", Name(src), x, y, R(s), C(c), mode);
    }
    void BltF(Zest::Image* src, float x, float y, const Zest::Rect& s, const Zest::Rect& clip,
              const Zest::Color&, int) override
    {
        Log("BltF", Name(src), x, y, R(s), R(clip));
    }
    // Clip, colour and mode are not recorded.
    void BltRotated(Zest::Image* src, float x, float y, const Zest::Rect& s, const Zest::Rect&,
                    const Zest::Color&, int, double angle, float cx, float cy) override
    {
        Log("BltRotated", Name(src), x, y, R(s), angle, cx, cy);
    }
    void StretchBlt(Zest::Image* src, const Zest::Rect& d, const Zest::Rect& s, const Zest::Rect&,
                    const Zest::Color&, int, bool fast) override
    {
        Log("StretchBlt", Name(src), R(d), R(s), fast);
    }
    // Unlike StretchBlt, this leaves out the last flag.
    void StretchBltMirror(Zest::Image* src, const Zest::Rect& d, const Zest::Rect& s, const Zest::Rect&,
                          const Zest::Color&, int, bool) override
    {
        Log("StretchBltMirror", Name(src), R(d), R(s));
    }
    void BltMatrix(Zest::Image* src, float x, float y, const Zest::Matrix3x3&, const Zest::Rect&,
                   const Zest::Color&, int, const Zest::Rect& s, bool) override
    {
        Log("BltMatrix", Name(src), x, y, R(s));
    }
    // Records how many triangles came, not their corners.
    void BltTriangles(Zest::Image* src, const Zest::TexturedTriangle*, int count, const Zest::Rect&,
                      const Zest::Color&, int, float tx, float ty, bool) override
    {
        Log("BltTriangles", Name(src), count, tx, ty);
    }

    // Reads through the pointer, so a source must not be null. Images with equal paths look alike
    // in the log.
    static std::string Name(const Zest::Image* image) { return image->mFilePath; }
};
