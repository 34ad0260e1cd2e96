#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Zest
{

// Reads one HTTP/1.x response as its bytes arrive: the status line, the headers and a body
// that is length-delimited, chunked or runs until the server closes. Every size read from the
// peer is bounded, so a hostile server cannot make it grow without end.
class HttpResponseParser
{
public:
    enum class State
    {
        Reading,
        // The whole body arrived with status 200.
        Done,
        // The status line carried another code; the body is not read.
        Refused,
        // The response is malformed, too large or cut short; Fault() says why.
        Failed,
    };

    static constexpr size_t kDefaultMaxBody = 16u << 20;
    static constexpr size_t kMaxHeaderLine = 8192;
    static constexpr size_t kMaxHeaderBytes = 65536;

    explicit HttpResponseParser(size_t maxBody = kDefaultMaxBody) : maxBody_(maxBody) {}

    // Takes the next received bytes; the state after them.
    State Feed(const char* data, size_t size);
    // The server closed the connection: a body that runs until the close is complete, any
    // other unfinished response is cut short.
    State Finish();

    State GetState() const { return state_; }
    // The status code of the status line, 0 before it.
    int StatusCode() const { return status_; }
    const std::string& Content() const { return content_; }
    const std::string& Fault() const { return fault_; }

private:
    enum class Body
    {
        UntilClose,
        Length,
        Chunked,
    };
    enum class Chunk
    {
        Size,
        Data,
        DataEnd,
    };

    // Each step consumes what it can from the pending bytes; false when it needs more.
    bool StepHeaders();
    bool StepBody();
    bool StepChunk();
    // A whole line from the pending bytes (without its line break), or false when none yet.
    bool TakeLine(std::string& line);
    void HeaderLine(const std::string& line);
    bool AppendContent(const char* data, size_t size);
    // Takes up to the bytes still owed (remaining_) from what is pending; false when none were
    // taken or the content is over its limit.
    bool TakeCounted(size_t available);
    State Fail(const std::string& fault);

    size_t maxBody_;
    State state_ = State::Reading;
    std::string pending_;
    size_t position_ = 0;
    size_t headerBytes_ = 0;
    bool headersDone_ = false;
    bool statusSeen_ = false;
    int status_ = 0;
    Body body_ = Body::UntilClose;
    uint64_t remaining_ = 0;
    Chunk chunk_ = Chunk::Size;
    std::string content_;
    std::string fault_;
};

} // namespace Zest
