/*
 * Plays a fixed reply to one TCP client on the loopback interface, from a background thread. The
 * constructor opens the listening socket and starts serve(), which waits for a client, stores its
 * request through read_request(), sends the pieces and closes the connection. Waits for input and
 * pauses run in short steps that check stop_, so the destructor can end them early and join the
 * thread. The request text is shared between threads under lock_.
 */
#include "platform/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform
{
namespace
{
constexpr int kStepMs = 20;
// Neither the wait for a client nor the reading of a request lasts longer than this.
constexpr int kMaxWaitMs = 5000;

bool readable(int fd, int ms)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, ms) > 0;
}
} // namespace

LoopbackServer::LoopbackServer(ScriptedReply reply)
{
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0 here, so the system picks a free one, which getsockname() then reports.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_, 4) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, reply = std::move(reply)] { serve(reply); });
}

LoopbackServer::~LoopbackServer()
{
    // The thread must end before the listening socket closes, because serve() still polls and
    // accepts on it.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listen_fd_ >= 0)
        ::close(listen_fd_);
}

std::string LoopbackServer::request()
{
    std::lock_guard<std::mutex> lock(lock_);
    return request_;
}

void LoopbackServer::pause(int ms) const
{
    // Sleeps in whole steps, so 50 ms becomes three steps of 20, which is 60 ms.
    for (int waited = 0; waited < ms && !stop_; waited += kStepMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
}

void LoopbackServer::serve(ScriptedReply reply)
{
    int waited = 0;
    while (!stop_ && waited < kMaxWaitMs && !readable(listen_fd_, kStepMs))
        waited += kStepMs;
    if (stop_ || waited >= kMaxWaitMs)
        return;
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0)
        return;
    ++connections_;
    read_request(fd);
    for (size_t i = 0; i < reply.pieces.size() && !stop_; ++i)
    {
        if (i > 0)
            pause(reply.pause_ms);
        ::send(fd, reply.pieces[i].data(), reply.pieces[i].size(), MSG_NOSIGNAL);
    }
    pause(reply.hold_ms);
    ::close(fd);
}

void LoopbackServer::read_request(int fd)
{
    std::string received;
    // npos means that the end of the headers has not been seen yet, so the loop keeps reading.
    size_t wanted = std::string::npos;
    for (int waited = 0; !stop_ && waited < kMaxWaitMs && received.size() < wanted;)
    {
        if (!readable(fd, kStepMs))
        {
            waited += kStepMs;
            continue;
        }
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        received.append(buffer, static_cast<size_t>(got));
        const size_t end = received.find("\r\n\r\n");
        if (end != std::string::npos && wanted == std::string::npos)
        {
            const size_t field = received.find("Content-Length: ");
            // Headers ending at offset 80 with a length of 5 want 80 + 4 + 5 = 89 bytes. The 16
            // skips the field's own text, and a match beyond the headers is ignored.
            wanted = end + 4 +
                     (field != std::string::npos && field < end
                          ? std::strtoul(received.c_str() + field + 16, nullptr, 10)
                          : 0);
        }
    }
    std::lock_guard<std::mutex> lock(lock_);
    request_ = received;
}

} // namespace platform
