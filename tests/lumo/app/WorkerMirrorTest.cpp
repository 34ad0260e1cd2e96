#include "lumo/app/WorkerMirror.h"

#include "zest/app/AppTestSupport.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using tavok::lumo::WorkerMirror;
using tavok::lumo::WorkerState;

class WorkerMirrorTest : public app_test::AppFixture
{
protected:
    WorkerMirrorTest() : folder(app_test::FreshFolder("mirror")) {}

    std::string folder;
};

bool same(const WorkerState& a, const WorkerState& b)
{
    return a.progress == b.progress && a.ended == b.ended && a.failed == b.failed;
}

// A recording keeps what each step saw; the replay sees the same, whatever its own worker does,
// and where the recording saw the end it waits for its own worker to end.
TEST_F(WorkerMirrorTest, TheReplaySeesWhatTheRecordingSawAndWaitsForItsOwnWorkerToEnd)
{
    const std::vector<WorkerState> recorded_views = {
        {0.25f, false, false}, {0.5f, false, false}, {1.0f, true, false}};
    app_test::TestApp recording(folder);
    recording.recording = true;
    size_t step = 0;
    const WorkerMirror recorder(recording, [&] { return recorded_views[step]; });
    for (step = 0; step < recorded_views.size(); ++step)
        EXPECT_TRUE(same(recorder.observe(), recorded_views[step])) << step;

    app_test::TestApp playing(folder + "/play");
    playing.playing = true;
    const Zest::Buffer& bytes = recording.demo.stream.Data();
    playing.demo.stream.Data().SetData(bytes.GetData(), bytes.GetDataLength());
    // The live worker of the replay is slower: it ends only a while after the step that waits.
    std::atomic<bool> live_ended{false};
    std::atomic<int> live_asked{0};
    const WorkerMirror player(playing,
                              [&]
                              {
                                  ++live_asked;
                                  return WorkerState{0.1f, live_ended.load(), false};
                              });
    EXPECT_TRUE(same(player.observe(), recorded_views[0]));
    EXPECT_TRUE(same(player.observe(), recorded_views[1]));
    std::thread worker(
        [&]
        {
            while (live_asked < 3)
                std::this_thread::yield();
            live_ended = true;
        });
    const WorkerState last = player.observe();
    worker.join();
    EXPECT_TRUE(same(last, recorded_views[2]));
    EXPECT_TRUE(live_ended) << "the step went on only once the live worker had ended";

    // Past the end of the recording the live view is all there is.
    EXPECT_TRUE(same(player.observe(), WorkerState{0.1f, true, false}));
}

TEST_F(WorkerMirrorTest, OutsideADemoTheLiveViewIsAnswered)
{
    app_test::TestApp app(folder);
    const WorkerMirror mirror(app, [] { return WorkerState{0.75f, false, true}; });
    EXPECT_TRUE(same(mirror.observe(), WorkerState{0.75f, false, true}));
    EXPECT_EQ(app.demo.stream.Data().GetDataLength(), 0);
}

} // namespace
