#pragma once

#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/MemoryDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ddraw
{

// A scripted device for the failure paths: any named operation can be made to fail, on
// one call or on all of them, and every operation is recorded. Surfaces are the same
// in-memory surfaces as the real device's; nothing is shown.
class FakeDirectDraw
{
public:
    FakeDirectDraw();

    // The display mode and monitor the device reports; set before the device is made.
    DeviceCore& core() { return *core_; }

    // Makes operation fail with result: on its call number `call` (counted from 0 over the
    // fake's life), or on every call when call is -1. Operations: "DirectDrawCreateEx",
    // "DirectDrawCreate", "QueryInterface", "SetCooperativeLevel", "SetDisplayMode",
    // "CreateSurface Primary", "CreateSurface", "GetAttachedSurface", "CreateClipper",
    // "GetMonitorFrequency", "GetScanLine", "WaitForVerticalBlank", "Lock", "Blt", "Flip".
    void fail(const std::string& operation, Result result, int call = -1);
    // Drops the "DirectDrawCreateEx" entry point, as an old library lacks it.
    void remove_create_ex() { library_.create_ex = nullptr; }

    // Entry points to install with set_library; they make devices over this fake's core.
    const Library& library() const { return library_; }
    // Every operation seen, in order.
    const std::vector<std::string>& calls() const { return calls_; }
    int count(const std::string& operation) const;

private:
    Result check(std::string_view operation);
    Result create(const char* entry, std::shared_ptr<DirectDraw>& out);

    struct Failure
    {
        Result result;
        int call;
    };
    std::shared_ptr<DeviceCore> core_;
    std::multimap<std::string, Failure, std::less<>> failures_;
    std::map<std::string, int, std::less<>> seen_;
    std::vector<std::string> calls_;
    Library library_;
};

} // namespace platform::ddraw
