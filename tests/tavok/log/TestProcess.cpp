#include "platform/ScratchFolder.h"
#include "platform/system/Process.h"

#include <gtest/gtest.h>

namespace
{

// The core's tests run as an executable in a folder of their own, so their log and level files
// never meet those of another test process running at the same time.
class TestProcessEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        process_.executable = folder_.path("test_tavok");
        platform::set_process(&process_);
    }
    void TearDown() override { platform::set_process(nullptr); }

    static const ScratchFolder& folder() { return folder_; }

private:
    static ScratchFolder folder_;
    platform::FakeProcess process_;
};

ScratchFolder TestProcessEnvironment::folder_;

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new TestProcessEnvironment);

} // namespace
