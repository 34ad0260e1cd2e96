#pragma once

#include "platform/d3d/Direct3D.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::d3d
{

class MemoryTexture;

// One call a recording device saw. a, b and c are the call's numeric arguments in order
// (state and value; stage, state and value; primitive type and count ...).
struct RecordedCall
{
    explicit RecordedCall(std::string name, uint32_t a_ = 0, uint32_t b_ = 0, uint32_t c_ = 0,
                          const Texture* texture_ = nullptr)
        : op(std::move(name)), a(a_), b(b_), c(c_), texture(texture_)
    {
    }

    std::string op;
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    const Texture* texture = nullptr;
    std::vector<Vertex> vertices;
};

// A scripted Direct3D service for tests: it records every device call, reports the caps
// it is given, fails the named operations on demand and can lose its device. Textures keep
// their texels in memory; binding or drawing with a texture that was released is noted.
class RecordingDirect3D
{
public:
    RecordingDirect3D();
    ~RecordingDirect3D();
    RecordingDirect3D(const RecordingDirect3D&) = delete;
    RecordingDirect3D& operator=(const RecordingDirect3D&) = delete;

    // The entry point to install with set_library.
    const Library& library() const { return library_; }

    // What the device reports; set before it is made.
    Caps caps{2048, 2048, 0};
    // The desktop mode the adapter reports.
    DisplayMode display_mode{1024, 768, 60, D3DFMT_X8R8G8B8};
    // The Direct3D object cannot be made at all.
    bool unavailable = false;
    // What test_cooperative_level answers (D3DERR_DEVICELOST after lose_device()).
    Result cooperative_level = D3D_OK;

    // Makes operation fail with result: on its call number `call` (counted from 0), or on
    // every call when call is -1. Operations are the recorded names ("CreateDevice",
    // "GetDeviceCaps", "CreateTexture", "LockRect", "UnlockRect", "SetTexture",
    // "DrawPrimitiveUP", "SetTextureStageState", "Reset" ...).
    void fail(const std::string& operation, Result result, int call = -1);
    void lose_device(Result level = D3DERR_DEVICELOST) { cooperative_level = level; }

    const std::vector<RecordedCall>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }
    int count(const std::string& op) const;
    // The calls of one name, in order.
    std::vector<RecordedCall> calls_of(const std::string& op) const;
    // The parameters of the last CreateDevice or Reset.
    const PresentParameters& params() const { return params_; }
    // Textures alive now, and whether a released texture was ever bound or drawn.
    const std::set<MemoryTexture*>& live_textures() const { return live_; }
    bool used_released_texture() const { return used_released_; }
    int created_textures() const { return created_; }

    // For the device and its textures.
    Result check(const std::string& op);
    void record(RecordedCall call) { calls_.push_back(std::move(call)); }
    void note_texture(MemoryTexture* texture, bool alive);
    void note_use(const Texture* texture);
    void set_params(const PresentParameters& p) { params_ = p; }
    void count_created() { ++created_; }

private:
    struct Failure
    {
        Result result;
        int call;
    };
    Library library_;
    std::multimap<std::string, Failure> failures_;
    std::map<std::string, int> seen_;
    std::vector<RecordedCall> calls_;
    std::set<MemoryTexture*> live_;
    std::set<const Texture*> released_;
    bool used_released_ = false;
    int created_ = 0;
    PresentParameters params_;
};

} // namespace platform::d3d
