/*
 * Draws images, lines and filled shapes through one Direct3D device. The first drawing call of a
 * frame opens a scene and sets its render states; later calls join it until Flush ends and
 * presents it. Textured calls pass through BeginTextured, which makes the image's textures
 * current, then hand the work to that image's TextureTiles; the mirrored, stretched and rotated
 * forms only build a matrix for BltTransformed. The image set records which images hold textures,
 * so that Cleanup can read back and free them before the device goes; inserting and erasing take
 * the display's lock once a display is set.
 */
#include "zest/d3d/D3DInterface.h"

#include "zest/d3d/D3DError.h"
#include "zest/d3d/PolyClip.h"
#include "zest/d3d/TextureFit.h"
#include "zest/d3d/TextureTiles.h"
#include "zest/display/DDInterface.h"
#include "zest/display/DisplayHost.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/CriticalSectionLock.h"

#include <algorithm>
#include <optional>

namespace Zest
{

using namespace platform::d3d;

namespace
{
constexpr int kMaxTextureSide = 2048;
// Stands in for a reported aspect ratio of 0, which means no limit; sides capped at 2048 cannot
// reach it.
constexpr int kUnlimitedAspect = 65536;

TextureTiles* RecordOf(const MemoryImage* image)
{
    return static_cast<TextureTiles*>(image->mD3DData);
}

// Sets only position and colour; the other components keep the defaults of ScreenVertex.
ScreenVertex Corner(float x, float y, uint32_t color)
{
    ScreenVertex v;
    v.x = x;
    v.y = y;
    v.diffuse = color;
    return v;
}
} // namespace

uint32_t ColorToDiffuse(const Color& c)
{
    // Packs the channels as 0xAARRGGBB: alpha 255, red 255, green 128, blue 0 gives 0xFFFF8000.
    // The casts come before the shifts because 255 << 24 does not fit a signed int.
    return static_cast<uint32_t>(c.GetAlpha()) << 24 | static_cast<uint32_t>(c.GetRed()) << 16 |
           static_cast<uint32_t>(c.GetGreen()) << 8 | static_cast<uint32_t>(c.GetBlue());
}

D3DInterface::D3DInterface()
{
    // Until OpenDevice has read a device's capabilities, textures are held to 64 by 64.
    gTextureLimits = TextureLimits{64, 64, 64, 64, 1};
}

D3DInterface::~D3DInterface()
{
    Cleanup();
    mImages.clear();
}

bool D3DInterface::InitFromDisplay(DDInterface* display)
{
    gD3DErrorText.clear();
    mDisplay = display;
    mWindow = display->mHWnd;
    mWidth = display->mWidth;
    mHeight = display->mHeight;
    mRefreshRate = static_cast<int32_t>(display->mRefreshRate);
    mWindowed = display->mWindowed;
    return OpenDevice();
}

bool D3DInterface::CreateDirect3D()
{
    // An object made earlier is kept, and a failed attempt leaves mD3D null, so the next call
    // tries again.
    if (!mD3D && platform::d3d::library().create)
        mD3D = platform::d3d::library().create(D3D_SDK_VERSION);
    return mD3D != nullptr;
}

bool D3DInterface::ReadDesktopMode(int& width, int& height)
{
    DisplayMode mode;
    if (!CreateDirect3D() || failed(mD3D->get_adapter_display_mode(0, mode)))
        return false;
    width = static_cast<int>(mode.width);
    height = static_cast<int>(mode.height);
    return true;
}

bool D3DInterface::OpenDevice()
{
    if (!CreateDirect3D())
        return false;
    mPresentParams = PresentParameters{};
    mPresentParams.back_buffer_width = static_cast<uint32_t>(mWidth);
    mPresentParams.back_buffer_height = static_cast<uint32_t>(mHeight);
    mPresentParams.back_buffer_format = D3DFMT_X8R8G8B8;
    mPresentParams.windowed = mWindowed;
    mPresentParams.device_window = mWindow;
    // Direct3D wants a refresh rate of 0 for a windowed device; only full screen passes the
    // display's rate.
    mPresentParams.full_screen_refresh_rate = mWindowed ? 0 : static_cast<uint32_t>(mRefreshRate);
    mPresentParams.swap_effect = D3DSWAPEFFECT_COPY_VSYNC;
    if (D3DCallFailed(mD3D->create_device(0, D3DDEVTYPE_HAL, mWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                          mPresentParams, mDevice),
                      "CreateDevice"))
    {
        // Leaves no device behind, so HasDevice and the null checks in the drawing calls see the
        // failure.
        mDevice.reset();
        return false;
    }
    Caps caps{};
    if (D3DCallFailed(mDevice->get_device_caps(caps), ""))
        return false;
    TextureLimits limits{2, 2, static_cast<int32_t>(caps.max_texture_width),
                         static_cast<int32_t>(caps.max_texture_height),
                         static_cast<int32_t>(caps.max_texture_aspect_ratio)};
    gFilterIsLinear = false;
    // This test has to come before the caps below, which would leave a width of 0 at 0. A device
    // reporting 4096 by 4096 with aspect 0 ends up with 2048, 2048 and 65536.
    if (limits.mMaxWidth == 0)
        limits = TextureLimits{64, 64, 64, 64, 1};
    limits.mMaxWidth = std::min(limits.mMaxWidth, kMaxTextureSide);
    limits.mMaxHeight = std::min(limits.mMaxHeight, kMaxTextureSide);
    if (limits.mMaxAspectRatio == 0)
        limits.mMaxAspectRatio = kUnlimitedAspect;
    gTextureLimits = limits;
    // The viewport goes first because clear fills only the viewport's area.
    ApplyViewport();
    mDevice->clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    return true;
}

void D3DInterface::ApplyViewport()
{
    Rect client(0, 0, mWidth, mHeight);
    // The client area may differ from the requested size, so its width and height win when a
    // display is known. Its position is not used: the viewport starts at 0, 0.
    if (mDisplay)
        client = mDisplay->mApp->GetClientScreenRect(mWindow);
    mViewport = Viewport{
        0, 0, static_cast<uint32_t>(client.mWidth), static_cast<uint32_t>(client.mHeight), 0.0f, 1.0f};
    mDevice->set_viewport(mViewport);
}

bool D3DInterface::PrepareScene()
{
    if (mDisplay && mDisplay->mApp->IsMinimized())
        return false;
    if (!mDevice)
        return false;
    // The states below are set once per scene; what a drawing call changes afterwards stays in
    // force for the next one.
    if (mSceneBegun)
        return true;
    Device& d = *mDevice;
    d.begin_scene();
    d.set_render_state(D3DRS_ALPHABLENDENABLE, 1);
    d.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d.set_render_state(D3DRS_LIGHTING, 0);
    d.set_texture_stage_state(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    d.set_texture_stage_state(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    d.set_texture_stage_state(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    d.set_texture_stage_state(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d.set_texture_stage_state(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d.set_texture_stage_state(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d.set_texture_stage_state(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // Texture and diffuse are multiplied, for colour and alpha alike, so a white opaque drawing
    // colour leaves the texture as it is and a lower alpha fades it.
    d.set_texture_stage_state(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d.set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d.set_texture_stage_state(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    d.set_texture_stage_state(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    d.set_render_state(D3DRS_DITHERENABLE, 1);
    d.set_render_state(D3DRS_SPECULARENABLE, 0);
    // With no depth test or depth writes, the order of the drawing calls alone decides what lies
    // on top.
    d.set_render_state(D3DRS_ZWRITEENABLE, 0);
    d.set_render_state(D3DRS_ZENABLE, D3DZB_FALSE);
    d.set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
    mSceneBegun = true;
    // Must agree with the point filters set above, since SetLinearFilter compares against this
    // flag and skips the device when they match.
    gFilterIsLinear = false;
    return true;
}

bool D3DInterface::Flush()
{
    if (mSceneBegun)
    {
        mDevice->end_scene();
        mSceneBegun = false;
        // The finished frame's error is dropped here, so whoever wants it has to read it before
        // calling Flush.
        gD3DErrorText.clear();
    }
    // Having no device is not reported as a lost one.
    if (!mDevice)
        return true;
    const Result level = mDevice->test_cooperative_level();
    if (level == D3DERR_DEVICELOST)
        return !failed(mDevice->reset(mPresentParams));
    if (level == D3DERR_DEVICENOTRESET)
        return false;
    mDevice->present();
    return true;
}

void D3DInterface::Cleanup()
{
    // Closes an open scene before its textures and device are released. The destructor may run
    // this a second time; it then finds no device and an empty set.
    Flush();
    std::optional<CriticalSectionLock> lock;
    if (mDisplay)
        lock.emplace(mDisplay->mCritSect);
    // An image whose bits were given up keeps its picture: read it back before the textures go.
    for (MemoryImage* image : std::set<MemoryImage*>(mImages))
        if (!image->mBits && !image->mColorTable && !image->mNativeAlphaData && mDevice)
            image->GetBits();
    for (MemoryImage* image : mImages)
    {
        delete RecordOf(image);
        image->mD3DData = nullptr;
    }
    mImages.clear();
    // The device goes after the textures made from it, and the Direct3D object after the device.
    mDevice.reset();
    mD3D.reset();
}

bool D3DInterface::CreateImageTexture(MemoryImage* image)
{
    if (!mDevice)
        return false;
    bool purge = false;
    if (!image->mD3DData)
    {
        image->mD3DData = new TextureTiles();
        // Noted only for a new record, so the bits are given up after the first upload and not on
        // later refreshes.
        purge = image->mPurgeBits;
        // The lock covers the insertion alone and is released at the end of this block, before the
        // upload.
        std::optional<CriticalSectionLock> lock;
        if (mDisplay)
            lock.emplace(mDisplay->mCritSect);
        mImages.insert(image);
    }
    if (!RecordOf(image)->Refresh(image, mDevice.get()))
    {
        // The pixels stay in the image until an upload succeeded; the next drawing tries again.
        RemoveImageTexture(image);
        return false;
    }
    // Refresh needs the pixels, so they are released only after it succeeded; from then on the
    // textures hold the picture.
    if (purge)
        image->ReleaseBits();
    return true;
}

bool D3DInterface::ReadBackTexture(MemoryImage* image, uint32_t* bits)
{
    const TextureTiles* record = RecordOf(image);
    return record && bits && record->ReadBack(image, bits);
}

void D3DInterface::RemoveImageTexture(MemoryImage* image)
{
    if (!image)
        return;
    if (image->mD3DData)
    {
        delete RecordOf(image);
        image->mD3DData = nullptr;
    }
    // Done even for an image without a record; erasing a pointer that is not in the set does
    // nothing.
    ForgetImage(image);
}

void D3DInterface::ForgetImage(MemoryImage* image)
{
    std::optional<CriticalSectionLock> lock;
    if (mDisplay)
        lock.emplace(mDisplay->mCritSect);
    mImages.erase(image);
}

void D3DInterface::SetupDrawMode(int mode)
{
    // Source and destination factors by mode. Mode 0 is ordinary alpha blending. Mode 1 adds: an
    // opaque 100 over 200 gives 300, held at 255. Mode 2 multiplies the destination by the source
    // colour: 128 over 200 gives about 100.
    static constexpr uint32_t kFactors[3][2] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    };
    // Keeps the table index in range; for another mode the blending of the previous drawing stays
    // in force.
    if (mode < 0 || mode > 2)
        return;
    mDevice->set_render_state(D3DRS_SRCBLEND, kFactors[mode][0]);
    mDevice->set_render_state(D3DRS_DESTBLEND, kFactors[mode][1]);
}

void D3DInterface::SetLinearFilter(bool linear)
{
    if (linear == gFilterIsLinear)
        return;
    const uint32_t filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    const char* label = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    for (TextureStageState state : {D3DTSS_MINFILTER, D3DTSS_MAGFILTER, D3DTSS_MIPFILTER})
        D3DCallFailed(mDevice->set_texture_stage_state(0, state, filter), label);
    gFilterIsLinear = linear;
}

TextureTiles* D3DInterface::BeginTextured(MemoryImage* image, int drawMode)
{
    // The order matters: PrepareScene also establishes that there is a device, which the texture
    // upload and SetupDrawMode then use.
    if (!image || !PrepareScene() || !CreateImageTexture(image))
        return nullptr;
    SetupDrawMode(drawMode);
    return RecordOf(image);
}

void D3DInterface::UnbindTexture()
{
    // Without this the texture of the previous drawing would still be multiplied into the plain
    // colour of a line or fill.
    D3DCallFailed(mDevice->set_texture(0, nullptr), "SetTexture NULL");
}

void D3DInterface::Blt(MemoryImage* image, float x, float y, const Rect& sourceRect, const Color& color,
                       int drawMode, bool linear)
{
    if (!mDevice)
        return;
    TextureTiles* record = BeginTextured(image, drawMode);
    if (!record)
        return;
    // Has to follow BeginTextured: opening a scene puts the filters back to point and would undo
    // an earlier choice.
    SetLinearFilter(linear);
    record->DrawAt(mDevice.get(), x, y, sourceRect, ColorToDiffuse(color));
}

void D3DInterface::BltTransformed(MemoryImage* image, const Rect* clip, const Color& color, int drawMode,
                                  const Rect& sourceRect, const Matrix3x3& m, bool linear, float x, float y,
                                  bool centre)
{
    TextureTiles* record = BeginTextured(image, drawMode);
    if (!record)
        return;
    // Set for each drawing, not just at the start of the scene, so an addressing mode chosen in
    // between does not carry over.
    mDevice->set_texture_stage_state(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    mDevice->set_texture_stage_state(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    SetLinearFilter(linear);
    record->DrawTransformed(mDevice.get(), m, sourceRect, ColorToDiffuse(color), clip, x, y, centre);
}

void D3DInterface::BltMirror(MemoryImage* image, float x, float y, const Rect& sr, const Color& color,
                             int drawMode, bool linear)
{
    Matrix3x3 m;
    // The image is moved left by its width, flipped about x = 0, then placed. With width 40 and x
    // 100 the left edge goes 0, -40, 40, 140 and the right edge 40, 0, 0, 100, so the result still
    // covers 100 to 140.
    m.Translate(static_cast<float>(-sr.mWidth), 0);
    m.Scale(-1, 1);
    m.Translate(x, y);
    BltTransformed(image, nullptr, color, drawMode, sr, m, linear, 0, 0, false);
}

void D3DInterface::BltClipF(MemoryImage* image, float x, float y, const Rect& sr, const Rect* clip,
                            const Color& color, int drawMode)
{
    Matrix3x3 m;
    m.Translate(x, y);
    BltTransformed(image, clip, color, drawMode, sr, m, true, 0, 0, false);
}

void D3DInterface::StretchBlt(MemoryImage* image, const Rect& dr, const Rect& sr, const Rect* clip,
                              const Color& color, int drawMode, bool fastStretch, bool mirror)
{
    // An empty source would make the scale factors below divide by zero.
    if (sr.mWidth == 0 || sr.mHeight == 0)
        return;
    const float sx = static_cast<float>(dr.mWidth) / static_cast<float>(sr.mWidth);
    const float sy = static_cast<float>(dr.mHeight) / static_cast<float>(sr.mHeight);
    Matrix3x3 m;
    if (mirror)
    {
        // The shift comes before the scale, so it is in source units. Stretching width 32 to 64 at
        // x 10 takes the left edge through -32 and 64 to 74, and the right edge through 0 to 10.
        m.Translate(static_cast<float>(-sr.mWidth), 0);
        m.Scale(-sx, sy);
    }
    else
        m.Scale(sx, sy);
    m.Translate(static_cast<float>(dr.mX), static_cast<float>(dr.mY));
    BltTransformed(image, clip, color, drawMode, sr, m, !fastStretch, 0, 0, false);
}

void D3DInterface::BltRotated(MemoryImage* image, float x, float y, const Rect* clip, const Color& color,
                              int drawMode, double angle, float centreX, float centreY, const Rect& sr)
{
    Matrix3x3 m;
    // Moves the centre, given relative to the image's corner, to the origin, rotates, and moves it
    // back with the position added. With x 100 and centreX 16 the centre lands on 116 at every
    // angle.
    m.Translate(-centreX, -centreY);
    m.Rotate(static_cast<float>(angle));
    m.Translate(x + centreX, y + centreY);
    BltTransformed(image, clip, color, drawMode, sr, m, true, 0, 0, false);
}

void D3DInterface::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!PrepareScene())
        return;
    SetupDrawMode(drawMode);
    UnbindTexture();
    const uint32_t diffuse = ColorToDiffuse(color);
    const ScreenVertex line[2] = {Corner(static_cast<float>(x1), static_cast<float>(y1), diffuse),
                                  Corner(static_cast<float>(x2), static_cast<float>(y2), diffuse)};
    mDevice->set_vertex_shader(D3DFVF_SCREEN_VERTEX);
    D3DCallFailed(mDevice->draw_primitive_up(D3DPT_LINESTRIP, 1, line, sizeof(ScreenVertex)),
                  "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (!PrepareScene())
        return;
    SetupDrawMode(drawMode);
    UnbindTexture();
    const uint32_t diffuse = ColorToDiffuse(color);
    // Pixel centres lie on whole coordinates here, so the edges are moved half a pixel off them: x
    // 10 with width 4 spans 9.5 to 13.5 and covers pixels 10 to 13.
    const float left = static_cast<float>(rect.mX) - 0.5f;
    const float top = static_cast<float>(rect.mY) - 0.5f;
    const float right = left + static_cast<float>(rect.mWidth);
    const float bottom = top + static_cast<float>(rect.mHeight);
    // Strip order: the two triangles share the edge from top right to bottom left.
    const ScreenVertex quad[4] = {Corner(left, top, diffuse), Corner(right, top, diffuse),
                                  Corner(left, bottom, diffuse), Corner(right, bottom, diffuse)};
    mDevice->set_vertex_shader(D3DFVF_SCREEN_VERTEX);
    D3DCallFailed(mDevice->draw_primitive_up(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)),
                  "DrawPrimitive (Rect)");
}

void D3DInterface::FillPolygon(const PolygonPoint* points, int count, const Rect* clip, const Color& color,
                               int drawMode, int offsetX, int offsetY)
{
    // The arguments are tested first, so a degenerate polygon does not open a scene.
    if (count < 3 || !points || !PrepareScene())
        return;
    SetupDrawMode(drawMode);
    UnbindTexture();
    const uint32_t diffuse = ColorToDiffuse(color);
    PolyVertices polygon;
    for (int i = 0; i < count; ++i)
        polygon.Add(Corner(static_cast<float>(offsetX + points[i].x),
                           static_cast<float>(offsetY + points[i].y), diffuse));
    if (clip)
    {
        DrawClippedFan(mDevice.get(), *clip, polygon);
        return;
    }
    mDevice->set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
    mDevice->set_vertex_shader(D3DFVF_SCREEN_VERTEX);
    // A fan has two triangles fewer than points, 5 points giving 3, and all share the first point,
    // which suits convex outlines.
    D3DCallFailed(mDevice->draw_primitive_up(D3DPT_TRIANGLEFAN, static_cast<uint32_t>(count - 2),
                                             polygon.Data(), sizeof(ScreenVertex)),
                  "DrawPrimitive (Tri) 1");
    mDevice->set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
}

void D3DInterface::DrawTexturedTriangles(const TexturedTriangle* triangles, int count, const Color& color,
                                         int drawMode, MemoryImage* image, float offsetX, float offsetY,
                                         bool linear, float uOffset, float vOffset, float uExtent,
                                         float vExtent)
{
    // An empty batch returns before BeginTextured, so it neither opens a scene nor uploads a
    // texture.
    if (!triangles || count <= 0)
        return;
    TextureTiles* record = BeginTextured(image, drawMode);
    if (!record)
        return;
    SetLinearFilter(linear);
    record->DrawTriangles(mDevice.get(), triangles, count, ColorToDiffuse(color), offsetX, offsetY, uOffset,
                          vOffset, uExtent, vExtent);
}

} // namespace Zest
