/*
 * Runs one request at a time on a worker thread while the owner polls for the outcome. SendRequest
 * resets the object, splits the URL and starts Work, which connects, sends and receives in turn on
 * one socket. The first End fixes the result and sets stop_, and the remaining stages see that
 * flag and fall through. During a demo's playback no worker runs, and UpdateStatus fills in the
 * recorded result instead. The owner can read the atomics while the worker runs, but content_ only
 * once the result is final.
 */
#include "zest/net/HTTPTransfer.h"

#include "platform/net/TcpSocket.h"
#include "platform/system/Thread.h"
#include "zest/app/ZestAppBase.h"
#include "zest/net/HttpResponseParser.h"
#include "zest/util/StringUtil.h"

#include <chrono>

namespace Zest
{
namespace
{
// Every request takes its ids from one counter, so that a demo can name the transfer.
std::atomic<int32_t> gNextTransferId{0};
constexpr int kPollMs = 100;
constexpr size_t kReceiveChunk = 4096;
} // namespace

HTTPTransfer::HTTPTransfer() : maxBody_(HttpResponseParser::kDefaultMaxBody)
{
    NewTransferId();
}

// The worker uses the members through a captured this, so it must be joined before they are
// destroyed.
HTTPTransfer::~HTTPTransfer()
{
    Abort();
    WaitFinish();
}

// The constructor, Reset and PrepareRequest each take an id, so with the counter at 0 a new
// transfer holds 0 and its first request goes out under 2. Recorded results are looked up by this
// id, so a replay has to make these calls in the same order.
void HTTPTransfer::NewTransferId()
{
    transferId_ = gNextTransferId.fetch_add(1);
}

void HTTPTransfer::RestartIds()
{
    gNextTransferId = 0;
}

void HTTPTransfer::SendRequest(const std::string& url, const std::string& request)
{
    PrepareRequest(url);
    // Set after PrepareRequest, whose Reset clears request_, and before the worker starts to read
    // it.
    request_ = request;
    StartThread();
}

void HTTPTransfer::PrepareRequest(const std::string& url)
{
    Reset();
    NewTransferId();
    url_ = url;
    stop_ = false;
    aborted_ = false;
    result_ = kInProgress;
    content_.clear();
    port = 80;
    scheme.clear();
    path = "/";

    // With "//" at index 5, the scheme is the first 4 characters, without the colon, and the host
    // starts at index 7. A URL without "//" leaves the scheme empty, which Work accepts as plain
    // HTTP.
    size_t start = 0;
    const size_t slashes = url.find("//");
    if (slashes != std::string::npos)
    {
        scheme = slashes > 0 ? url.substr(0, slashes - 1) : std::string();
        start = slashes + 2;
    }
    const size_t pathStart = url.find('/', start);
    std::string hostPart =
        url.substr(start, pathStart == std::string::npos ? std::string::npos : pathStart - start);
    if (pathStart != std::string::npos)
        path = url.substr(pathStart);
    const size_t colon = hostPart.find(':');
    if (colon != std::string::npos)
    {
        int value = 0;
        port = StringToInt(hostPart.substr(colon + 1), &value) ? value : 0;
        hostPart.resize(colon);
    }
    host = hostPart;
}

void HTTPTransfer::StartThread()
{
    active_ = true;
    // A played demo hands back the recorded result: no connection is made.
    if (gApp && gApp->playing)
        return;
    thread_ = std::make_unique<platform::Thread>([this] { Work(); });
}

void HTTPTransfer::Abort()
{
    // aborted_ goes first: a worker that sees stop_ and leaves its loops must also find aborted_
    // set, or it would not report kAborted.
    aborted_ = true;
    stop_ = true;
}

void HTTPTransfer::Reset()
{
    if (active_)
        Abort();
    // Joined before the fields are cleared, because a running worker writes content_ and shortens
    // request_.
    WaitFinish();
    result_ = kIdle;
    mirroredResult_ = kIdle;
    NewTransferId();
    content_.clear();
    url_.clear();
    request_.clear();
    stop_ = false;
    aborted_ = false;
    std::lock_guard<std::mutex> lock(faultLock_);
    fault_.clear();
}

void HTTPTransfer::WaitFinish()
{
    // Joins the worker instead of polling until the transfer is inactive: a replay starts no
    // worker, so nothing would ever end such a wait, and a result mirrored while waiting would be
    // one that the replay never asks for.
    if (thread_)
        thread_->join();
    thread_.reset();
}

void HTTPTransfer::UpdateStatus()
{
    ZestAppBase* const app = gApp;
    if (!app)
        return;
    if (app->playing)
    {
        int32_t result = kIdle;
        std::string content;
        if (!app->DemoTakeHttpResult(transferId_, &result, &content))
            return;
        content_ = std::move(content);
        result_ = result;
        mirroredResult_ = result;
        return;
    }
    const int32_t result = result_.load();
    // Comparing with the last recorded result gives one entry per change seen, such as kInProgress
    // and later kDone, however often the owner polls.
    if (!app->recording || result == mirroredResult_)
        return;
    // The worker writes the content before it ends the transfer: once the result is final the
    // content stays as it is.
    app->DemoRecordHttpResult(transferId_, result, result == kInProgress ? std::string() : content_);
    mirroredResult_ = result;
}

int32_t HTTPTransfer::GetResultCode()
{
    UpdateStatus();
    return result_.load();
}

std::string HTTPTransfer::GetFault() const
{
    std::lock_guard<std::mutex> lock(faultLock_);
    return fault_;
}

void HTTPTransfer::End(int32_t code, const std::string& fault)
{
    int32_t expected = kInProgress;
    // The exchange succeeds only from kInProgress, so the first outcome stands: after
    // kHostNotFound, the kDone at the end of Work changes nothing.
    if (result_.compare_exchange_strong(expected, code) && !fault.empty())
    {
        std::lock_guard<std::mutex> lock(faultLock_);
        fault_ = fault;
    }
    stop_ = true;
}

void HTTPTransfer::Work()
{
    {
        platform::TcpSocket socket;
        // The report must never fall back to plain text when the URL asked for more.
        if (!scheme.empty() && StringToLower(scheme) != "http")
            End(kConnectFailed, "the scheme \"" + scheme + "\" is not available");
        else
            Connect(socket);
        Send(socket);
        Receive(socket);
    }
    if (aborted_)
        result_ = kAborted;
    else
        End(kDone, std::string());
    active_ = false;
}

void HTTPTransfer::Connect(platform::TcpSocket& socket)
{
    if (stop_)
        return;
    const auto address = platform::TcpSocket::resolve(host, port);
    if (!address)
        return End(kHostNotFound, "cannot resolve " + host + ":" + std::to_string(port));
    if (!socket.open(*address))
        return End(kSocketError, "no socket");
    if (!socket.start_connect(*address))
        return End(kConnectFailed, "cannot connect to " + host + ":" + std::to_string(port));
    // A socket also turns writable when a connection attempt fails, so connected() has to tell the
    // two apart.
    if (WaitFor(socket, false, kConnectFailed) == Wait::Ready && !socket.connected())
        End(kConnectFailed, "cannot connect to " + host + ":" + std::to_string(port));
}

void HTTPTransfer::Send(platform::TcpSocket& socket)
{
    while (!request_.empty() && !stop_)
    {
        if (WaitFor(socket, false, kSendFailed) != Wait::Ready)
            return;
        const long sent = socket.send(request_.data(), request_.size());
        if (sent < 1)
            return End(kSendFailed, "sending failed");
        request_.erase(0, static_cast<size_t>(sent));
    }
}

void HTTPTransfer::Receive(platform::TcpSocket& socket)
{
    HttpResponseParser parser(maxBody_);
    char buffer[kReceiveChunk];
    while (!stop_)
    {
        if (WaitFor(socket, true, kSocketError) != Wait::Ready)
            break;
        const long got = socket.receive(buffer, sizeof buffer);
        // Tested before the sign, so that a wake-up without data is taken neither for a failure
        // nor for a close.
        if (got == platform::TcpSocket::kNothingYet)
            continue;
        if (got < 0)
            return End(kSocketError, "receiving failed");
        // Zero bytes mean that the server closed the connection, and the parser decides whether
        // the response was complete.
        const HttpResponseParser::State state =
            got > 0 ? parser.Feed(buffer, static_cast<size_t>(got)) : parser.Finish();
        if (state == HttpResponseParser::State::Reading)
            continue;
        if (state == HttpResponseParser::State::Refused)
            End(parser.StatusCode() == 404 ? kNotFound : kHttpError,
                "status " + std::to_string(parser.StatusCode()));
        else if (state == HttpResponseParser::State::Failed)
            End(kHttpError, parser.Fault());
        else
        {
            content_ = parser.Content();
            End(kDone, std::string());
        }
    }
}

// Each call starts a new deadline, so the limit covers one silence and not the whole transfer: a
// slow response that keeps sending can take longer than timeoutMs_. The wait runs in slices of
// kPollMs so that an abort is noticed in between. On Failed the result is already set through End.
HTTPTransfer::Wait HTTPTransfer::WaitFor(platform::TcpSocket& socket, bool read, int32_t failure)
{
    // Real time: a server's silence is measured whatever clock the program runs on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    while (!stop_)
    {
        switch (socket.wait(read, !read, kPollMs))
        {
        case platform::SocketWait::ready:
            return Wait::Ready;
        case platform::SocketWait::failed:
            // A broken wait while sending counts as kSocketError; kSendFailed is left for send
            // itself.
            End(failure == kSendFailed ? kSocketError : failure, "waiting on the socket failed");
            return Wait::Failed;
        case platform::SocketWait::timed_out:
            if (std::chrono::steady_clock::now() >= deadline)
            {
                End(kSocketError, "no answer within " + std::to_string(timeoutMs_) + " ms");
                return Wait::Failed;
            }
            break;
        }
    }
    return Wait::Stopped;
}

} // namespace Zest
