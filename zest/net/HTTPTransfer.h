#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform
{
class Thread;
class TcpSocket;
} // namespace platform

namespace Zest
{

// Sends one prepared HTTP request on a worker thread and collects the response; the caller
// polls the result code. The caller writes the whole request, so one class serves any method.
class HTTPTransfer
{
public:
    // Result codes.
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kIdle = 1;
    static constexpr int32_t kInProgress = 2;
    static constexpr int32_t kNotFound = 3;
    // A status other than 200 and 404, or a malformed, oversize or cut-short response.
    static constexpr int32_t kHttpError = 4;
    static constexpr int32_t kAborted = 5;
    // The socket could not be made, waiting on it failed, or the server stalled past the time-out.
    static constexpr int32_t kSocketError = 6;
    static constexpr int32_t kHostNotFound = 7;
    // The connection failed, or the URL's scheme is not one this transfer speaks.
    static constexpr int32_t kConnectFailed = 8;
    static constexpr int32_t kSendFailed = 9;

    static constexpr int kDefaultTimeoutMs = 30000;

    HTTPTransfer();
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // Starts sending the request text to the URL's host and port.
    void SendRequest(const std::string& url, const std::string& request);
    // Resets the transfer and splits the URL.
    void PrepareRequest(const std::string& url);
    void StartThread();
    void Abort();
    // Stops a running transfer and returns to idle.
    void Reset();
    // Waits until the worker has ended (at once during a demo's playback, which starts none).
    void WaitFinish();
    // Mirrors the result into the application's demo: recording writes it whenever it changed,
    // playing takes the recorded one instead of a connection's.
    void UpdateStatus();
    // The result, after UpdateStatus.
    int32_t GetResultCode();
    // The response body; read it once the result is final.
    const std::string& GetContent() const { return content_; }
    // Why the transfer failed, for the log; empty while it has not.
    std::string GetFault() const;
    int32_t GetTransferId() const { return transferId_; }
    // Counts transfer ids from 0 again, as a new process does: a replay in the same process then
    // names its transfers as its recording did.
    static void RestartIds();

    // Limits: the time the server may stay silent, and the largest body accepted.
    void SetTimeout(int ms) { timeoutMs_ = ms; }
    void SetMaxBody(size_t bytes) { maxBody_ = bytes; }

    std::string scheme;
    std::string host;
    int port = 80;
    std::string path = "/";

private:
    enum class Wait
    {
        Ready,
        Stopped,
        Failed,
    };

    void Work();
    void Connect(platform::TcpSocket& socket);
    void Send(platform::TcpSocket& socket);
    void Receive(platform::TcpSocket& socket);
    Wait WaitFor(platform::TcpSocket& socket, bool read, int32_t failure);
    // Ends the transfer with the code, when nothing ended it before.
    void End(int32_t code, const std::string& fault);
    void NewTransferId();

    int32_t transferId_ = 0;
    std::string url_;
    std::string request_;
    std::string content_;
    int timeoutMs_ = kDefaultTimeoutMs;
    size_t maxBody_;
    std::atomic<int32_t> result_{kIdle};
    // The last result written to or read from a demo; the polling thread's own.
    int32_t mirroredResult_ = kIdle;
    std::atomic<bool> active_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> aborted_{false};
    mutable std::mutex faultLock_;
    std::string fault_;
    std::unique_ptr<platform::Thread> thread_;
};

} // namespace Zest
