/*
 * Stands in for a Direct3D service by writing every call into a shared RecordingDirect3D log and
 * answering from its scripted state instead of drawing. The log's library entry makes the Direct3D
 * object, that makes the device, and the device makes textures; each holds a plain reference to
 * the log, which therefore has to outlive them all. Most operations record themselves first and
 * then ask check() whether a failure was scripted, so refused calls appear in the log too.
 * Textures report their birth and death to the log, which lets it notice a later use of a dead
 * one.
 */
#include "platform/d3d/RecordingDirect3D.h"

#include "platform/d3d/MemoryTexture.h"

#include <algorithm>
#include <cstring>

namespace platform::d3d
{
namespace
{

class RecordingTexture final : public MemoryTexture
{
public:
    RecordingTexture(RecordingDirect3D& log, uint32_t w, uint32_t h, Format f)
        : MemoryTexture(w, h, f), log_(log)
    {
        log_.note_texture(this, true);
    }
    ~RecordingTexture() override { log_.note_texture(this, false); }

    // A scripted failure returns before the base class runs, so the texture stays unlocked and out
    // is untouched.
    Result lock_rect(uint32_t level, LockedRect& out, const void* rect, uint32_t flags) override
    {
        log_.record(RecordedCall("LockRect", width(), height(), 0, this));
        if (const Result r = log_.check("LockRect"); failed(r))
            return r;
        return MemoryTexture::lock_rect(level, out, rect, flags);
    }
    Result unlock_rect(uint32_t level) override
    {
        log_.record(RecordedCall("UnlockRect", width(), height(), 0, this));
        // The real unlock runs before the script is consulted: a scripted failure changes only the
        // answer, while the lock is already released and the upload counted.
        const Result r = MemoryTexture::unlock_rect(level);
        if (const Result scripted = log_.check("UnlockRect"); failed(scripted))
            return scripted;
        return r;
    }

private:
    RecordingDirect3D& log_;
};

class RecordingDevice final : public Device
{
public:
    std::string renderer_name() const override { return "recording"; }
    explicit RecordingDevice(RecordingDirect3D& log) : log_(log) {}

    Result get_device_caps(Caps& caps) override
    {
        log_.record(RecordedCall("GetDeviceCaps"));
        if (const Result r = log_.check("GetDeviceCaps"); failed(r))
            return r;
        caps = log_.caps;
        return D3D_OK;
    }
    // This call does not consult check(), so a failure scripted for "SetViewport" has no effect;
    // the same holds for "Clear", "SetVertexShader" and "TestCooperativeLevel".
    Result set_viewport(const Viewport& v) override
    {
        log_.record(RecordedCall("SetViewport", v.width, v.height));
        return D3D_OK;
    }
    Result clear(uint32_t flags, uint32_t color, float, uint32_t) override
    {
        log_.record(RecordedCall("Clear", flags, color));
        return D3D_OK;
    }
    Result begin_scene() override { return simple("BeginScene"); }
    Result end_scene() override { return simple("EndScene"); }
    Result set_render_state(RenderState state, uint32_t value) override
    {
        log_.record(RecordedCall("SetRenderState", state, value));
        return log_.check("SetRenderState");
    }
    Result set_texture_stage_state(uint32_t stage, TextureStageState type, uint32_t value) override
    {
        log_.record(RecordedCall("SetTextureStageState", stage, type, value));
        return log_.check("SetTextureStageState");
    }
    Result set_texture(uint32_t stage, Texture* texture) override
    {
        log_.record(RecordedCall("SetTexture", stage, 0, 0, texture));
        // The use is noted before the scripted failure is looked up, so even a refused bind of a
        // released texture counts. A refusal keeps the previous binding.
        log_.note_use(texture);
        if (const Result r = log_.check("SetTexture"); failed(r))
            return r;
        bound_ = texture;
        return D3D_OK;
    }
    Result set_vertex_shader(uint32_t fvf) override
    {
        log_.record(RecordedCall("SetVertexShader", fvf));
        return D3D_OK;
    }
    Result draw_primitive_up(PrimitiveType type, uint32_t count, const void* vertices,
                             uint32_t stride) override
    {
        // Turns the primitive count into a vertex count: 2 triangles need 6 vertices as a list but
        // 4 as a strip or fan, and 2 line segments need 3.
        const uint32_t n = type == D3DPT_TRIANGLELIST ? count * 3
                           : type == D3DPT_LINESTRIP  ? count + 1
                                                      : count + 2;
        RecordedCall call("DrawPrimitiveUP", type, count, stride, bound_);
        call.vertices.resize(n);
        // Vertices are copied only when the stride matches Vertex; otherwise the recorded call
        // keeps n default vertices, so the size of the list alone doesn't show that data was
        // captured.
        if (stride == sizeof(Vertex))
            std::memcpy(call.vertices.data(), vertices, n * sizeof(Vertex));
        log_.note_use(bound_);
        log_.record(std::move(call));
        return log_.check("DrawPrimitiveUP");
    }
    Result create_texture(uint32_t width, uint32_t height, uint32_t, uint32_t, Format format, uint32_t pool,
                          std::shared_ptr<Texture>& out) override
    {
        log_.record(RecordedCall("CreateTexture", width, height, format));
        if (const Result r = log_.check("CreateTexture"); failed(r))
            return r;
        // These checks come after the scripted failure, so a scripted result wins over
        // D3DERR_INVALIDCALL. A texel size of 0 marks a format that bytes_per_texel doesn't list.
        // Only textures that pass are counted as created.
        if (width == 0 || height == 0 || bytes_per_texel(format) == 0 || pool != D3DPOOL_MANAGED)
            return D3DERR_INVALIDCALL;
        out = std::make_shared<RecordingTexture>(log_, width, height, format);
        log_.count_created();
        return D3D_OK;
    }
    Result test_cooperative_level() override
    {
        log_.record(RecordedCall("TestCooperativeLevel"));
        return log_.cooperative_level;
    }
    Result reset(PresentParameters& params) override
    {
        log_.record(RecordedCall("Reset"));
        // A scripted failure leaves the parameters, the textures and the cooperative level as they
        // were, so a device that was lost stays lost.
        if (const Result r = log_.check("Reset"); failed(r))
            return r;
        log_.set_params(params);
        // Each resend raises the texture's upload count by one, which makes the restore visible
        // from outside.
        for (MemoryTexture* texture : log_.live_textures())
            texture->resend();
        log_.cooperative_level = D3D_OK;
        return D3D_OK;
    }
    Result present() override { return simple("Present"); }
    std::vector<uint32_t> read_back_buffer() override { return {}; }

private:
    Result simple(const char* op)
    {
        log_.record(RecordedCall(op));
        return log_.check(op);
    }

    RecordingDirect3D& log_;
    // Not owned and not cleared when the texture dies, so that a draw with a stale binding can be
    // noticed; the address is only compared and recorded.
    Texture* bound_ = nullptr;
};

class RecordingObject final : public Direct3D
{
public:
    explicit RecordingObject(RecordingDirect3D& log) : log_(log) {}
    Result get_adapter_display_mode(uint32_t adapter, DisplayMode& mode) override
    {
        log_.record(RecordedCall("GetAdapterDisplayMode", adapter));
        if (const Result r = log_.check("GetAdapterDisplayMode"); failed(r))
            return r;
        mode = log_.display_mode;
        return D3D_OK;
    }
    Result create_device(uint32_t adapter, uint32_t type, WindowHandle, uint32_t behavior,
                         PresentParameters& params, std::shared_ptr<Device>& out) override
    {
        log_.record(RecordedCall("CreateDevice", adapter, type, behavior));
        // The parameters are stored before the failure check, so those of a refused CreateDevice
        // can be read as well; Reset stores them only on success.
        log_.set_params(params);
        if (const Result r = log_.check("CreateDevice"); failed(r))
            return r;
        out = std::make_shared<RecordingDevice>(log_);
        return D3D_OK;
    }

private:
    RecordingDirect3D& log_;
};

} // namespace

RecordingDirect3D::RecordingDirect3D()
{
    // The callback captures this, so it is valid only as long as this object lives at the same
    // address; the deleted copy operations keep that true.
    library_.create = [this](uint32_t sdk) -> std::shared_ptr<Direct3D>
    {
        record(RecordedCall("Direct3DCreate8", sdk));
        if (unavailable)
            return nullptr;
        return std::make_shared<RecordingObject>(*this);
    };
}

RecordingDirect3D::~RecordingDirect3D() = default;

void RecordingDirect3D::fail(const std::string& operation, Result result, int call)
{
    // Adds to the failures already scripted for the operation rather than replacing them.
    failures_.emplace(operation, Failure{result, call});
}

Result RecordingDirect3D::check(const std::string& op)
{
    // Numbers the calls of each operation from 0: with a failure scripted for "Reset" at call 1,
    // the first Reset passes and the second fails. clear_calls() doesn't restart these numbers.
    const int n = seen_[op]++;
    const auto [first, last] = failures_.equal_range(op);
    // Equal keys in a multimap keep their insertion order, so when several failures match, the one
    // scripted first wins.
    for (auto it = first; it != last; ++it)
        if (it->second.call == -1 || it->second.call == n)
            return it->second.result;
    return D3D_OK;
}

int RecordingDirect3D::count(const std::string& op) const
{
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const RecordedCall& c) { return c.op == op; }));
}

std::vector<RecordedCall> RecordingDirect3D::calls_of(const std::string& op) const
{
    std::vector<RecordedCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [&](const RecordedCall& c) { return c.op == op; });
    return out;
}

void RecordingDirect3D::note_texture(MemoryTexture* texture, bool alive)
{
    if (alive)
    {
        live_.insert(texture);
        // A new texture may be given the address of a destroyed one; without this erase its use
        // would be reported as use of a released texture.
        released_.erase(texture);
    }
    else
    {
        live_.erase(texture);
        released_.insert(texture);
    }
}

// Looks the pointer up by address without dereferencing it, so a dangling one is fine here. The
// flag stays set once raised.
void RecordingDirect3D::note_use(const Texture* texture)
{
    if (texture && released_.count(texture))
        used_released_ = true;
}

} // namespace platform::d3d
