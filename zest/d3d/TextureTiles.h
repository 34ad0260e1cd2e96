#pragma once

#include "platform/d3d/Direct3D.h"
#include "zest/d3d/TileFormat.h"
#include "zest/graphics/Rect.h"
#include "zest/graphics/TexturedVertex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zest
{

class Matrix3x3;
class MemoryImage;

struct TextureTile
{
    std::shared_ptr<platform::d3d::Texture> mTexture;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

// The textures of one image: a grid of power-of-two tiles sized to waste little memory.
// Tile (c, r) covers tileWidth x tileHeight image pixels from (c x tileWidth, r x tileHeight);
// edge tiles cover what is left, their texture repeating the image's border beyond it.
class TextureTiles
{
public:
    TextureTiles() = default;
    ~TextureTiles();
    TextureTiles(const TextureTiles&) = delete;
    TextureTiles& operator=(const TextureTiles&) = delete;

    void ReleaseTiles();
    // Sizes the grid for the image with the record's flags.
    void PlanTiles(const MemoryImage* image);
    // Chooses the format, re-plans and re-creates the tiles when needed and uploads every pixel;
    // false when a texture could not be made or a tile could not be written.
    bool Build(MemoryImage* image, platform::d3d::Device* device);
    // Build when the record is out of date; false when that failed.
    bool Refresh(MemoryImage* image, platform::d3d::Device* device);
    // The record matches the image's size, flags and pixels.
    bool IsCurrent(const MemoryImage* image) const;
    // The tile holding image pixel (x, y), with w and h cut to it and its texture coordinates.
    platform::d3d::Texture* FindTile(int x, int y, int& w, int& h, float& uMin, float& vMin, float& uMax,
                                     float& vMax) const;
    // Writes the pixels held in the tiles into bits (the image's size); false when stale or unreadable.
    bool ReadBack(const MemoryImage* image, uint32_t* bits) const;

    // The quads of an unscaled blit with its top left at (x, y).
    void DrawAt(platform::d3d::Device* device, float x, float y, const Rect& sourceRect,
                uint32_t color) const;
    // The quads of the source rect through m, moved by (x, y); clipped to clip when given.
    void DrawTransformed(platform::d3d::Device* device, const Matrix3x3& m, const Rect& sourceRect,
                         uint32_t color, const Rect* clip, float x, float y, bool centre) const;
    void DrawTriangles(platform::d3d::Device* device, const TexturedTriangle* triangles, int count,
                       uint32_t color, float offsetX, float offsetY, float uOffset, float vOffset,
                       float uExtent, float vExtent) const;

    std::vector<TextureTile> mTiles;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mColumns = 0;
    int32_t mRows = 0;
    int32_t mTileWidth = 64;
    int32_t mTileHeight = 64;
    int32_t mChangeCount = 0;
    int32_t mTextureMemory = 0;
    float mUScale = 0;
    float mVScale = 0;
    TileFormat mFormat = TileFormatNone;
    uint32_t mFlags = 0;

private:
    // One tile's part of a source rectangle: its texture and coordinates, its size, and its
    // offset from the rectangle's top left.
    struct Piece
    {
        platform::d3d::Texture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float w = 0, h = 0;
        float dx = 0, dy = 0;
    };
    // Walks the source rectangle tile by tile, rows from the top.
    template <class Visit> void ForEachPiece(const Rect& sourceRect, Visit visit) const;
};

// The format an image's tiles get: R5G6B5 for opaque images whose flags allow it, A4R4G4B4
// when flagged so, else A8R8G8B8.
TileFormat ChooseTileFormat(const MemoryImage* image);
// A managed texture of w x h texels; null when the device refuses (recorded as "CreateTexture").
std::shared_ptr<platform::d3d::Texture> NewTileTexture(platform::d3d::Device* device, int w, int h,
                                                       TileFormat format);
// Copies the image pixels at (x, y) into a tile of w x h texels, repeating the last column and
// row beyond the image; false when the tile could not be locked or unlocked.
bool UploadTile(platform::d3d::Texture* texture, MemoryImage* image, int x, int y, int w, int h,
                TileFormat format);

} // namespace Zest
