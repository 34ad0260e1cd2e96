#pragma once

#include "zest/demo/DemoStream.h"

#include <cstdint>
#include <string>

namespace Zest
{

class DemoInputSink;

// Hands the recorded commands back as the updates reach them: the input to a sink, and the
// values from outside to whoever asks for them in the recorded order.
class DemoPlayer
{
public:
    explicit DemoPlayer(DemoStream& stream) : stream_(stream) {}

    // Carries out every command due at `update`.
    void ProcessDue(int32_t update, DemoInputSink& sink);
    // Whether an update may run: the pending command lies in the future. Once the stream is
    // exhausted no update runs any more.
    bool MayUpdate(int32_t update) const { return update != stream_.CommandUpdate(); }
    bool LoadingDone() const { return loadingDone_; }
    int MouseX() const { return mouseX_; }
    int MouseY() const { return mouseY_; }

    // The first command of a recording, read at start-up whatever update it names.
    void ReadDisplayState(bool* windowed, int* refreshRate);

    // The recorded values, taken with the header that is pending at `update`.
    bool RegistryRead(int32_t update, uint32_t* type, uint8_t* data, uint32_t* length);
    bool RegistryWrite(int32_t update);
    // On a recorded success the buffer holds the recorded bytes.
    bool FileRead(int32_t update, Buffer& contents);
    void SyncData(int32_t update, Buffer& data);
    // The result of the HTTP transfer with this id, when it is the command due at `update`; a
    // result recorded for another transfer stays pending for that one.
    bool HttpResult(int32_t update, int32_t transferId, int32_t* result, std::string* content);

private:
    void TakeSynchronous(int32_t update);
    void Carry(DemoInputSink& sink);
    void CarryMouse(DemoInputSink& sink);
    // A length and that many bytes; false, with the rest of the stream consumed, when it is cut.
    bool ReadBlock(Buffer& out);

    DemoStream& stream_;
    bool loadingDone_ = false;
    int mouseX_ = 0;
    int mouseY_ = 0;
};

} // namespace Zest
