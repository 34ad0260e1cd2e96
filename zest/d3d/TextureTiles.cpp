/*
 * Splits an image over a grid of textures and draws parts of it through Direct3D. Refresh compares
 * the record with the image and calls Build when they differ; Build picks a format, plans the
 * grid, creates the textures and uploads the pixels. The draw methods use that grid as it stands,
 * so a successful Refresh has to come first. DrawAt and DrawTransformed cut a source rectangle
 * into one quad per tile through ForEachPiece and FindTile, while DrawTriangles cuts the triangles
 * themselves at the tile borders. ReadBack goes the other way, from texels to ARGB pixels.
 */
#include "zest/d3d/TextureTiles.h"

#include "zest/d3d/D3DError.h"
#include "zest/d3d/PolyClip.h"
#include "zest/d3d/TextureFit.h"
#include "zest/graphics/Matrix3x3.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Zest
{

using namespace platform::d3d;

namespace
{
constexpr uint32_t kFlagA4R4G4B4 = 4;
constexpr uint32_t kFlagA8R8G8B8 = 8;
constexpr int kTriangleBatch = 100;

ScreenVertex MakeVertex(float x, float y, float u, float v, uint32_t color)
{
    ScreenVertex s;
    s.x = x;
    s.y = y;
    s.diffuse = color;
    s.tu = u;
    s.tv = v;
    return s;
}

// Four vertices make two triangles that share the edge between the second and third, so corners
// must come zigzag, not around the outline. A failed draw is reported under label and does not
// stop the caller.
void DrawStrip(Device* device, const ScreenVertex* quad, const char* label)
{
    device->set_vertex_shader(D3DFVF_SCREEN_VERTEX);
    D3DCallFailed(device->draw_primitive_up(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), label);
}

void StoreTexel(uint8_t* row, int x, uint32_t texel, int bytes)
{
    if (bytes == 4)
        std::memcpy(row + x * 4, &texel, 4);
    else
    {
        const auto t16 = static_cast<uint16_t>(texel);
        std::memcpy(row + x * 2, &t16, 2);
    }
}

uint32_t LoadTexel(const uint8_t* row, int x, int bytes)
{
    if (bytes == 4)
    {
        uint32_t t;
        std::memcpy(&t, row + x * 4, 4);
        return t;
    }
    uint16_t t16;
    std::memcpy(&t16, row + x * 2, 2);
    return t16;
}
} // namespace

TextureTiles::~TextureTiles()
{
    ReleaseTiles();
}

void TextureTiles::ReleaseTiles()
{
    mTiles.clear();
    mTextureMemory = 0;
}

// Inner tiles take the size FitTextureSize prefers; the last column and row are fitted again to
// the pixels left over. For a 300 x 200 image, with limits that allow it, the tile is 256 x 256,
// 300 % 256 leaves 44 for a right column 64 wide, and the grid is 2 x 1. mFlags must be set before
// the call because it steers the fitting.
void TextureTiles::PlanTiles(const MemoryImage* image)
{
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    int tileWidth = w, tileHeight = h;
    FitTextureSize(tileWidth, tileHeight, false, mFlags);
    int rightWidth = w % tileWidth, rightHeight = tileHeight;
    if (rightWidth > 0)
        FitTextureSize(rightWidth, rightHeight, true, mFlags);
    else
        rightWidth = tileWidth;
    int bottomWidth = tileWidth, bottomHeight = h % tileHeight;
    if (bottomHeight > 0)
        FitTextureSize(bottomWidth, bottomHeight, true, mFlags);
    else
        bottomHeight = tileHeight;
    int cornerWidth = rightWidth, cornerHeight = bottomHeight;
    FitTextureSize(cornerWidth, cornerHeight, true, mFlags);

    mTileWidth = tileWidth;
    mTileHeight = tileHeight;
    mColumns = (w + tileWidth - 1) / tileWidth;
    mRows = (h + tileHeight - 1) / tileHeight;
    mTiles.assign(static_cast<size_t>(mColumns) * static_cast<size_t>(mRows),
                  TextureTile{nullptr, tileWidth, tileHeight});
    if (!mTiles.empty())
    {
        for (int r = 0; r < mRows; ++r)
            mTiles[static_cast<size_t>(r * mColumns + mColumns - 1)] = {nullptr, rightWidth, rightHeight};
        for (int c = 0; c < mColumns; ++c)
            mTiles[static_cast<size_t>((mRows - 1) * mColumns + c)] = {nullptr, bottomWidth, bottomHeight};
        // The corner belongs to both the last column and the last row, and both loops have written
        // it, so its own size goes in last.
        mTiles.back() = {nullptr, cornerWidth, cornerHeight};
    }
    // The image size in units of one tile: 300 pixels over 256 give 1.171875. DrawTriangles
    // multiplies by it so that the whole part of a coordinate is the tile's column or row.
    mUScale = static_cast<float>(w) / static_cast<float>(tileWidth);
    mVScale = static_cast<float>(h) / static_cast<float>(tileHeight);
}

// Flag 4 counts only once the first test has failed: an opaque image without flag 8 gets R5G6B5
// even when flag 4 is set.
TileFormat ChooseTileFormat(const MemoryImage* image)
{
    if (!image->mHasAlpha && !image->mHasTrans && !(image->mD3DFlags & kFlagA8R8G8B8))
        return TileFormatR5G6B5;
    if (image->mD3DFlags & kFlagA4R4G4B4)
        return TileFormatA4R4G4B4;
    return TileFormatA8R8G8B8;
}

std::shared_ptr<Texture> NewTileTexture(Device* device, int w, int h, TileFormat format)
{
    if (D3DCallFailed(device->set_texture(0, nullptr), "SetTexture NULL"))
        return nullptr;
    std::shared_ptr<Texture> texture;
    // A texture that cannot be made leaves the image undrawable: say so, so the display can
    // fall back to software drawing instead of showing holes.
    if (D3DCallFailed(device->create_texture(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, 0,
                                             TileFormatToD3DFormat(format), D3DPOOL_MANAGED, texture),
                      "CreateTexture"))
        return nullptr;
    return texture;
}

// Converts the part of the image under the tile row by row, then pads it by a single column and a
// single row. At x 256 of a 300 pixel wide image, a 64 wide tile copies 44 columns and writes
// column 44 as a copy of column 43. That keeps linear filtering at the image's border from
// blending in texels that were not written.
bool UploadTile(Texture* texture, MemoryImage* image, int x, int y, int w, int h, TileFormat format)
{
    LockedRect locked;
    if (D3DCallFailed(texture->lock_rect(0, locked, nullptr, 0), "Lock Texture"))
        return false;
    const int bytes = TileBytesPerTexel(format);
    const int copyWidth = std::min(w, image->GetWidth() - x);
    const int copyHeight = std::min(h, image->GetHeight() - y);
    auto* rows = static_cast<uint8_t*>(locked.bits);
    if (copyWidth > 0 && copyHeight > 0)
    {
        const uint32_t* table = image->mColorTable.get();
        const uint8_t* indices = image->mColorIndices.get();
        const uint32_t* bits = table ? nullptr : image->GetBits();
        const size_t stride = static_cast<size_t>(image->GetWidth());
        for (int row = 0; row < copyHeight; ++row)
        {
            uint8_t* dest = rows + static_cast<ptrdiff_t>(row) * locked.pitch;
            const size_t first = static_cast<size_t>(y + row) * stride + static_cast<size_t>(x);
            for (int col = 0; col < copyWidth; ++col)
            {
                const uint32_t argb = table ? table[indices[first + col]] : bits ? bits[first + col] : 0;
                StoreTexel(dest, col, ArgbToTexel(argb, format), bytes);
            }
            if (copyWidth < w)
                StoreTexel(dest, copyWidth, LoadTexel(dest, copyWidth - 1, bytes), bytes);
        }
        if (copyHeight < h)
            std::memcpy(rows + static_cast<ptrdiff_t>(copyHeight) * locked.pitch,
                        rows + static_cast<ptrdiff_t>(copyHeight - 1) * locked.pitch,
                        static_cast<size_t>(locked.pitch));
    }
    return !D3DCallFailed(texture->unlock_rect(0), "Texture Unlock");
}

// Keeps the textures and just uploads again when size, format and flags are unchanged. mFlags is
// set before PlanTiles, which reads it; size and change count are recorded after the uploads.
bool TextureTiles::Build(MemoryImage* image, Device* device)
{
    image->DeleteSoftwareBuffers();
    image->UpdateAlphaFlags();
    const TileFormat format = ChooseTileFormat(image);
    const bool create = image->GetWidth() != mWidth || image->GetHeight() != mHeight || format != mFormat ||
                        image->mD3DFlags != mFlags || mTiles.empty();
    if (create)
    {
        ReleaseTiles();
        mFormat = format;
        mFlags = image->mD3DFlags;
        PlanTiles(image);
    }
    bool uploaded = true;
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mColumns; ++c)
        {
            TextureTile& tile = mTiles[static_cast<size_t>(r * mColumns + c)];
            if (create)
            {
                tile.mTexture = NewTileTexture(device, tile.mWidth, tile.mHeight, format);
                if (!tile.mTexture)
                {
                    // With no format the record cannot be current, and the next Build sees a
                    // different format and starts the grid afresh, dropping the tiles made so far.
                    mFormat = TileFormatNone;
                    return false;
                }
                mTextureMemory += tile.mWidth * tile.mHeight * TileBytesPerTexel(format);
            }
            uploaded &= UploadTile(tile.mTexture.get(), image, c * mTileWidth, r * mTileHeight, tile.mWidth,
                                   tile.mHeight, format);
        }
    mWidth = image->GetWidth();
    mHeight = image->GetHeight();
    mFormat = format;
    // A tile that could not be written is stale: the next drawing uploads again.
    if (uploaded)
        mChangeCount = image->mBitsChangedCount;
    else
        mChangeCount = image->mBitsChangedCount - 1;
    return uploaded;
}

// Pixel edits show only through mBitsChangedCount, so code that changes pixels has to change that
// count or the old texels stay in use.
bool TextureTiles::IsCurrent(const MemoryImage* image) const
{
    return mFormat != TileFormatNone && image->GetWidth() == mWidth && image->GetHeight() == mHeight &&
           image->mBitsChangedCount == mChangeCount && image->mD3DFlags == mFlags;
}

bool TextureTiles::Refresh(MemoryImage* image, Device* device)
{
    return IsCurrent(image) || Build(image, device);
}

// FindTile shrinks w and h from the rest of the rectangle to what its tile holds, and the walk
// advances by those sizes. With 256 pixel tiles, a rectangle from x 250 and 20 wide yields pieces
// of 6 and 14. The rectangle must lie inside the image, since its pixels select the tile index
// directly.
template <class Visit> void TextureTiles::ForEachPiece(const Rect& sr, Visit visit) const
{
    Piece p;
    for (int sy = sr.mY; sy < sr.mY + sr.mHeight;)
    {
        int rowHeight = 0;
        p.dx = 0;
        for (int sx = sr.mX; sx < sr.mX + sr.mWidth;)
        {
            int w = sr.mX + sr.mWidth - sx;
            int h = sr.mY + sr.mHeight - sy;
            p.texture = FindTile(sx, sy, w, h, p.u0, p.v0, p.u1, p.v1);
            p.w = static_cast<float>(w);
            p.h = static_cast<float>(h);
            visit(p);
            sx += w;
            p.dx += p.w;
            rowHeight = h;
        }
        sy += rowHeight;
        p.dy += static_cast<float>(rowHeight);
    }
}

// Coordinates are fractions of this tile's own texture, so an edge tile divides by its own width:
// 14 pixels from the left of a 64 wide tile end at u 14 / 64 = 0.21875.
Texture* TextureTiles::FindTile(int x, int y, int& w, int& h, float& uMin, float& vMin, float& uMax,
                                float& vMax) const
{
    const TextureTile& tile = mTiles[static_cast<size_t>(x / mTileWidth + (y / mTileHeight) * mColumns)];
    const int left = x % mTileWidth;
    const int top = y % mTileHeight;
    const int right = std::min(left + w, tile.mWidth);
    const int bottom = std::min(top + h, tile.mHeight);
    w = right - left;
    h = bottom - top;
    const auto tw = static_cast<float>(tile.mWidth);
    const auto th = static_cast<float>(tile.mHeight);
    uMin = static_cast<float>(left) / tw;
    vMin = static_cast<float>(top) / th;
    uMax = static_cast<float>(right) / tw;
    vMax = static_cast<float>(bottom) / th;
    return tile.mTexture.get();
}

// Padding is left out because each tile is cut to the image's size. In the 16-bit formats the low
// bits are gone, so the result can differ from the original pixels. A lock that fails part way
// leaves bits partly filled.
bool TextureTiles::ReadBack(const MemoryImage* image, uint32_t* bits) const
{
    if (mFormat == TileFormatNone || mChangeCount != image->mBitsChangedCount ||
        image->GetWidth() != mWidth || image->GetHeight() != mHeight)
        return false;
    const int bytes = TileBytesPerTexel(mFormat);
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mColumns; ++c)
        {
            const TextureTile& tile = mTiles[static_cast<size_t>(r * mColumns + c)];
            LockedRect locked;
            if (D3DCallFailed(tile.mTexture->lock_rect(0, locked, nullptr, 0), "Lock Texture"))
                return false;
            const int x = c * mTileWidth;
            const int y = r * mTileHeight;
            const int w = std::min(tile.mWidth, mWidth - x);
            const int h = std::min(tile.mHeight, mHeight - y);
            for (int row = 0; row < h; ++row)
            {
                const auto* src =
                    static_cast<const uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(row) * locked.pitch;
                uint32_t* dest = bits + static_cast<size_t>(y + row) * static_cast<size_t>(mWidth) + x;
                for (int col = 0; col < w; ++col)
                    dest[col] = TexelToArgb(LoadTexel(src, col, bytes), mFormat);
            }
            D3DCallFailed(tile.mTexture->unlock_rect(0), "Texture Unlock");
        }
    return true;
}

void TextureTiles::DrawAt(Device* device, float x, float y, const Rect& sr, uint32_t color) const
{
    ForEachPiece(sr,
                 [&](const Piece& p)
                 {
                     // Pixel centres lie at whole screen coordinates here, so the half pixel shift
                     // lines texels up with pixels: 6 pixels from x 10 span 9.5 to 15.5 and cover
                     // pixels 10 to 15.
                     const float left = x + p.dx - 0.5f;
                     const float top = y + p.dy - 0.5f;
                     const float right = left + p.w;
                     const float bottom = top + p.h;
                     const ScreenVertex quad[4] = {MakeVertex(left, top, p.u0, p.v0, color),
                                                   MakeVertex(right, top, p.u1, p.v0, color),
                                                   MakeVertex(left, bottom, p.u0, p.v1, color),
                                                   MakeVertex(right, bottom, p.u1, p.v1, color)};
                     D3DCallFailed(device->set_texture(0, p.texture), "SetTexture gTexture");
                     DrawStrip(device, quad, "DrawPrimitive (Tri) 1");
                 });
}

void TextureTiles::DrawTransformed(Device* device, const Matrix3x3& m, const Rect& sr, uint32_t color,
                                   const Rect* clip, float x, float y, bool centre) const
{
    // Pixel centres sit half a pixel in, as on the software road, centred or not.
    const float g = 0.5f;
    // Centred, the rectangle's middle becomes the origin, so m turns and scales about it and (x,
    // y) is where the middle lands unless m itself moves it; otherwise the top left plays that
    // part.
    const float originX = centre ? -static_cast<float>(sr.mWidth) / 2 : 0.0f;
    const float originY = centre ? -static_cast<float>(sr.mHeight) / 2 : 0.0f;
    ForEachPiece(
        sr,
        [&](const Piece& p)
        {
            const float lx = originX + p.dx;
            const float ly = originY + p.dy;
            const Point2F local[4] = {{lx, ly}, {lx, ly + p.h}, {lx + p.w, ly}, {lx + p.w, ly + p.h}};
            const float us[4] = {p.u0, p.u0, p.u1, p.u1};
            const float vs[4] = {p.v0, p.v1, p.v0, p.v1};
            ScreenVertex corners[4];
            bool needsClip = false;
            for (int k = 0; k < 4; ++k)
            {
                const Point2F q = m * local[k];
                corners[k] = MakeVertex(q.x + x - g, q.y + y - g, us[k], vs[k], color);
                if (clip)
                {
                    const auto left = static_cast<float>(clip->mX);
                    const auto top = static_cast<float>(clip->mY);
                    // Right and bottom are exclusive. One corner outside is enough to send the
                    // piece through polygon clipping; a piece with all four inside is drawn as it
                    // is.
                    needsClip |=
                        !(corners[k].x >= left && corners[k].x < left + static_cast<float>(clip->mWidth) &&
                          corners[k].y >= top && corners[k].y < top + static_cast<float>(clip->mHeight));
                }
            }
            D3DCallFailed(device->set_texture(0, p.texture), "SetTexture gTexture");
            if (needsClip)
            {
                PolyVertices outline;
                // The strip order (top left, bottom left, top right, bottom right) becomes the
                // order round the outline, which a fan needs; 0, 1, 2, 3 would cross itself.
                for (int k : {0, 1, 3, 2})
                    outline.Add(corners[k]);
                DrawClippedFan(device, *clip, outline);
                return;
            }
            // A mirroring m reverses the winding, and culling could then drop the quad.
            device->set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
            DrawStrip(device, corners, "DrawPrimitive (Tri) 1");
            device->set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
        });
}

// Works in tile units: toScreen scales coordinates so that 1 is one tile. An image inside a single
// tile is drawn straight from batches; otherwise each triangle is cut at the tile borders and
// gathered per tile. In the second case drawing goes tile by tile, so list order holds within a
// tile but not across the whole list.
void TextureTiles::DrawTriangles(Device* device, const TexturedTriangle* triangles, int count, uint32_t color,
                                 float offsetX, float offsetY, float uOffset, float vOffset, float uExtent,
                                 float vExtent) const
{
    auto toScreen = [&](const TexturedVertex& v)
    {
        return MakeVertex(v.x + offsetX, v.y + offsetY, (uOffset + uExtent * v.u) * mUScale,
                          (vOffset + vExtent * v.v) * mVScale, v.color ? v.color : color);
    };
    auto drawList = [device](const ScreenVertex* vertices, int triangleCount)
    {
        device->set_vertex_shader(D3DFVF_SCREEN_VERTEX);
        D3DCallFailed(device->draw_primitive_up(D3DPT_TRIANGLELIST, static_cast<uint32_t>(triangleCount),
                                                vertices, sizeof(ScreenVertex)),
                      "DrawPrimitive (Tri) 1");
    };
    if (mUScale <= 1 && mVScale <= 1)
    {
        static ScreenVertex batch[kTriangleBatch * 3];
        // Wrapping repeats the texture for coordinates outside 0 to 1, padding included when the
        // image does not fill the tile.
        device->set_texture_stage_state(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
        device->set_texture_stage_state(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
        D3DCallFailed(device->set_texture(0, mTiles[0].mTexture.get()), "SetTexture gTexture");
        int held = 0;
        for (int t = 0; t < count; ++t)
        {
            for (int k = 0; k < 3; ++k)
                batch[held * 3 + k] = toScreen(triangles[t][k]);
            if (++held == kTriangleBatch || t == count - 1)
            {
                drawList(batch, held);
                held = 0;
            }
        }
        return;
    }
    // Each tile holds just part of the image, so wrapping would filter in texels from its opposite
    // edge at a seam.
    device->set_texture_stage_state(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->set_texture_stage_state(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    static std::vector<std::vector<ScreenVertex>> perTile;
    perTile.assign(mTiles.size(), {});
    const TextureTile& first = mTiles[0];
    for (int t = 0; t < count; ++t)
    {
        ScreenVertex v[3];
        float minU = mUScale, minV = mVScale, maxU = 0, maxV = 0;
        for (int k = 0; k < 3; ++k)
        {
            v[k] = toScreen(triangles[t][k]);
            minU = std::min(minU, v[k].tu);
            minV = std::min(minV, v[k].tv);
            maxU = std::max(maxU, v[k].tu);
            maxV = std::max(maxV, v[k].tv);
        }
        // The triangle's bounding box in tiles: u from 0.25 to 1.1 gives columns 0 and 1, as c1 is
        // exclusive. Cells beyond the grid are skipped, so the image does not repeat here as it
        // can with wrapping.
        const int c0 = std::max(0, static_cast<int>(std::floor(minU)));
        const int c1 = std::min(mColumns, static_cast<int>(std::ceil(maxU)));
        const int r0 = std::max(0, static_cast<int>(std::floor(minV)));
        const int r1 = std::min(mRows, static_cast<int>(std::ceil(maxV)));
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c)
            {
                const TextureTile& tile = mTiles[static_cast<size_t>(r * mColumns + c)];
                PolyVertices piece;
                for (const ScreenVertex& corner : v)
                {
                    ScreenVertex p = corner;
                    p.tu -= static_cast<float>(c);
                    p.tv -= static_cast<float>(r);
                    // Coordinates count in first-tile sizes, and an edge tile's texture may be
                    // smaller. With 256 and 64 wide tiles, u 1.1 becomes 0.1 in column 1 and then
                    // 0.4, which is pixel 25.6 of 64.
                    if (r == mRows - 1)
                        p.tv *= static_cast<float>(first.mHeight) / static_cast<float>(tile.mHeight);
                    if (c == mColumns - 1)
                        p.tu *= static_cast<float>(first.mWidth) / static_cast<float>(tile.mWidth);
                    piece.Add(p);
                }
                ClipToTile(piece);
                std::vector<ScreenVertex>& out = perTile[static_cast<size_t>(r * mColumns + c)];
                // Fans the clipped polygon from its first vertex: n vertices give n - 2 triangles,
                // and fewer than 3 give none.
                for (int k = 2; k < piece.Count(); ++k)
                    out.insert(out.end(), {piece[0], piece[k - 1], piece[k]});
            }
    }
    for (size_t i = 0; i < perTile.size(); ++i)
    {
        if (perTile[i].empty())
            continue;
        D3DCallFailed(device->set_texture(0, mTiles[i].mTexture.get()), "SetTexture gTexture");
        drawList(perTile[i].data(), static_cast<int>(perTile[i].size() / 3));
    }
}

} // namespace Zest
