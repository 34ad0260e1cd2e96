/*
 * Wraps a non-blocking stream socket from name lookup to closing. A caller resolves an address,
 * opens the socket for its family, starts the connection, waits for writing and then asks
 * connected() how the attempt ended. After that, wait() tells when send() or receive() can go on.
 * The descriptor fd_ is the only state, and -1 means there is no socket.
 */
#include "platform/net/TcpSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform
{
namespace
{
SocketAddress from_sockaddr(const sockaddr* address, socklen_t length)
{
    SocketAddress out;
    // The copy is cut to the 128 bytes that SocketAddress holds.
    out.length = static_cast<uint32_t>(std::min<size_t>(length, out.bytes.size()));
    std::memcpy(out.bytes.data(), address, out.length);
    return out;
}

const sockaddr* as_sockaddr(const SocketAddress& address)
{
    return reinterpret_cast<const sockaddr*>(address.bytes.data());
}
} // namespace

TcpSocket::~TcpSocket()
{
    close();
}

std::optional<SocketAddress> TcpSocket::resolve(const std::string& host, int port)
{
    if (host.empty() || port <= 0 || port > 65535)
        return std::nullopt;
    // A dotted address needs no name service.
    sockaddr_in v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1)
    {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(port));
        return from_sockaddr(reinterpret_cast<const sockaddr*>(&v4), sizeof v4);
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    SocketAddress out = from_sockaddr(found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    return out;
}

bool TcpSocket::open(const SocketAddress& address)
{
    close();
    fd_ = ::socket(as_sockaddr(address)->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return fd_ >= 0;
}

bool TcpSocket::start_connect(const SocketAddress& address)
{
    if (::connect(fd_, as_sockaddr(address), address.length) == 0)
        return true;
    // A non-blocking connect normally ends here with EINPROGRESS; the outcome comes later, through
    // wait() and connected().
    return errno == EINPROGRESS || errno == EWOULDBLOCK;
}

bool TcpSocket::connected() const
{
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds the result of the finished attempt, and reading it clears it, so a failure
    // shows up once.
    return getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

SocketWait TcpSocket::wait(bool read, bool write, int timeout_ms) const
{
    pollfd entry{};
    entry.fd = fd_;
    entry.events = static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0));
    const int count = ::poll(&entry, 1, timeout_ms);
    // A signal that cuts the poll short counts as a timeout, so the caller can simply wait again.
    if (count < 0)
        return errno == EINTR ? SocketWait::timed_out : SocketWait::failed;
    if (count == 0)
        return SocketWait::timed_out;
    // A closed peer still reads (the end of the stream); an error alone does not.
    if ((entry.revents & (POLLIN | POLLOUT)) != 0)
        return SocketWait::ready;
    // A hang-up without data is ready only for a reader, whose receive() can then see the end.
    return (entry.revents & POLLHUP) != 0 && read ? SocketWait::ready : SocketWait::failed;
}

long TcpSocket::send(const char* data, size_t size) const
{
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE.
    return static_cast<long>(::send(fd_, data, size, MSG_NOSIGNAL));
}

long TcpSocket::receive(char* data, size_t size) const
{
    const ssize_t got = ::recv(fd_, data, size, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return kNothingYet;
    return static_cast<long>(got);
}

void TcpSocket::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace platform
