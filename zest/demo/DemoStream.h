#pragma once

#include "zest/util/Buffer.h"

#include <cstdint>

namespace Zest
{

// Command ids of the record stream; a mouse command has a 1-bit id, the others 5 bits.
namespace demo_command
{
constexpr int kMouseMoved = 0;
constexpr int kMouseButton = 1;

constexpr int kPointerPlaced = 0;
constexpr int kActivation = 1;
constexpr int kMinimised = 2;
constexpr int kKeyDown = 3;
constexpr int kKeyUp = 4;
constexpr int kCharacter = 5;
constexpr int kClose = 6;
constexpr int kMouseEntered = 7;
constexpr int kMouseLeft = 8;
constexpr int kLoadingFinished = 9;
constexpr int kRegistryRead = 11;
constexpr int kRegistryWrite = 12;
constexpr int kFileRead = 15;
constexpr int kHttpResult = 17;
constexpr int kSyncData = 18;
constexpr int kMouseWheel = 21;
constexpr int kDisplayState = 23;
constexpr int kFiller = 31;
} // namespace demo_command

// The record stream with its command headers: an update delta of 4 bits, a mouse flag and
// the id. Recording writes headers as commands happen; playback reads one header ahead and
// tells when its command falls due.
class DemoStream
{
public:
    Buffer& Data() { return buffer_; }
    const Buffer& Data() const { return buffer_; }

    // Forgets the reading state: playback starts over at update 0 with the next header.
    void Restart();

    // Recording: the delta from the last command, with fillers for gaps above 15 updates.
    void BeginCommand(int32_t updateCount);
    void WriteHeader(int32_t updateCount, bool mouse, int id);

    // Playback: reads the next header when the last one was carried out; true when the
    // pending command is due at `updateCount`. A header cut by the end of the stream (the
    // padding of its last byte) is not taken: the stream counts as ended.
    bool ReadCommandHeader(int32_t updateCount);
    // The pending command was carried out: the next call reads a new header.
    void CommandDone() { needHeader_ = true; }

    int32_t CommandUpdate() const { return commandUpdate_; }
    bool PendingIsMouse() const { return mouseCommand_; }
    int PendingId() const { return commandId_; }
    bool NeedsHeader() const { return needHeader_; }
    // Playback: no whole header is left.
    bool Ended() const { return ended_; }

private:
    Buffer buffer_;
    int32_t commandUpdate_ = 0;
    bool needHeader_ = true;
    bool ended_ = false;
    bool mouseCommand_ = false;
    int commandId_ = 0;
};

} // namespace Zest
