#pragma once

#include "zest/demo/DemoStream.h"

#include <cstdint>
#include <string>

namespace Zest
{

struct DeferredMessage;
class DemoInputSink;

// Writes what the program met during an update into the record stream: the input messages in
// the order the widgets receive them, and every value it obtained from outside.
class DemoRecorder
{
public:
    explicit DemoRecorder(DemoStream& stream) : stream_(stream) {}

    // Also hands every input it writes to the sink, as a replay of the stream will: what the
    // recording's own input takes from there is what its replay gets. Null for none.
    void SetEcho(DemoInputSink* echo) { echo_ = echo; }

    // A message taken from the deferred queue. `mainWindow` and `appWindow` tell whether it is for
    // the main window and for one of the application's two windows; with `mouseOutside` a mouse
    // message also records that the pointer entered.
    void Message(int32_t update, const DeferredMessage& message, bool mainWindow, bool appWindow,
                 bool mouseOutside);
    // The presence check found the pointer entering or leaving the picture.
    void MousePresence(int32_t update, bool inside);
    void LoadingFinished(int32_t update);
    void DisplayState(int32_t update, bool windowed, int refreshRate);

    // Values from outside. A failed read carries no payload.
    void RegistryRead(int32_t update, bool ok, uint32_t type, const uint8_t* data, uint32_t length);
    void RegistryWrite(int32_t update, bool ok);
    void FileRead(int32_t update, const Buffer* contents);
    void SyncData(int32_t update, const Buffer& data);
    // An HTTP transfer's result and content under the transfer's id.
    void HttpResult(int32_t update, int32_t transferId, int32_t result, const std::string& content);

private:
    void Pointer(int32_t update, int x, int y);
    void Command(int32_t update, int id) { stream_.WriteHeader(update, false, id); }
    void Block(const uint8_t* bytes, int length);

    DemoStream& stream_;
    DemoInputSink* echo_ = nullptr;
    // The pointer as the replay will hold it: placed positions keep twelve bits.
    int replayX_ = 0;
    int replayY_ = 0;
    int mouseX_ = 0;
    int mouseY_ = 0;
};

} // namespace Zest
