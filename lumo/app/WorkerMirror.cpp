#include "lumo/app/WorkerMirror.h"

#include "platform/system/Thread.h"
#include "zest/app/ZestAppBase.h"
#include "zest/util/Buffer.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace tavok::lumo
{

namespace
{
// A recorded view: the progress's bits, then the two flags.
constexpr int recorded_length = 6;
} // namespace

WorkerMirror::WorkerMirror(Zest::ZestAppBase& app, Probe live) : app_(app), live_(std::move(live)) {}

WorkerState WorkerMirror::observe() const
{
    if (app_.playing)
        return replay();
    const WorkerState state = live_();
    if (app_.recording)
    {
        Zest::Buffer view;
        view.WriteLong(std::bit_cast<uint32_t>(state.progress));
        view.WriteBoolean(state.ended);
        view.WriteBoolean(state.failed);
        app_.DemoSyncBuffer(view);
    }
    return state;
}

WorkerState WorkerMirror::replay() const
{
    Zest::Buffer view;
    app_.DemoSyncBuffer(view);
    // The demo has ended or the window is closing: the live view is all there is.
    if (view.GetDataLength() < recorded_length)
        return live_();
    view.RewindRead();
    WorkerState recorded;
    recorded.progress = std::bit_cast<float>(view.ReadLong());
    recorded.ended = view.ReadBoolean();
    recorded.failed = view.ReadBoolean();
    if (recorded.ended)
        while (!live_().ended && !app_.shuttingDown)
            platform::sleep_ms(1);
    return recorded;
}

} // namespace tavok::lumo
