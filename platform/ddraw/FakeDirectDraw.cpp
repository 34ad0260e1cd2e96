/*
 * Builds in-memory devices whose operations ask this object for their result. The core's fault
 * hook leads to check(), which records the call, numbers it and looks for a matching scripted
 * failure; the two entry points go through check() as well.
 */
#include "platform/ddraw/FakeDirectDraw.h"

namespace platform::ddraw
{

FakeDirectDraw::FakeDirectDraw() : core_(std::make_shared<DeviceCore>())
{
    core_->exclusive_allowed = true;
    core_->extra_pitch = 12;
    // The hook and the entry points capture this, while devices share the core, so the fake must
    // outlive the devices and surfaces made from it.
    core_->fault = [this](std::string_view operation) { return check(operation); };
    library_.create = [this](std::shared_ptr<DirectDraw>& out) { return create("DirectDrawCreate", out); };
    library_.create_ex = [this](std::shared_ptr<DirectDraw>& out)
    { return create("DirectDrawCreateEx", out); };
}

void FakeDirectDraw::fail(const std::string& operation, Result result, int call)
{
    failures_.emplace(operation, Failure{result, call});
}

int FakeDirectDraw::count(const std::string& operation) const
{
    const auto it = seen_.find(operation);
    return it == seen_.end() ? 0 : it->second;
}

Result FakeDirectDraw::check(std::string_view operation)
{
    calls_.emplace_back(operation);
    auto seen = seen_.find(operation);
    if (seen == seen_.end())
        seen = seen_.emplace(std::string(operation), 0).first;
    const int call = seen->second++;
    const auto [first, last] = failures_.equal_range(operation);
    // Equal keys keep their insertion order, so the first fitting script wins: an earlier -1 entry
    // hides a later one for a single call.
    for (auto it = first; it != last; ++it)
        if (it->second.call == -1 || it->second.call == call)
            return it->second.result;
    return DD_OK;
}

Result FakeDirectDraw::create(const char* entry, std::shared_ptr<DirectDraw>& out)
{
    if (const Result r = check(entry); failed(r))
        return r;
    out = std::make_shared<MemoryDevice>(core_);
    return DD_OK;
}

} // namespace platform::ddraw
