/*
 * Runs HTTP transfers against a loopback server that plays back scripted replies. A test hands
 * SendRequest a URL and the raw request text, polls with Finish until the result code is final,
 * then checks the code and the content. One parameterised test covers how replies are read, from
 * framing to size limit and time-out; the others cover the request as sent, URL splitting,
 * failures before a reply, aborting and transfer ids.
 */
#include "zest/net/HTTPTransfer.h"

#include "platform/net/LoopbackServer.h"
#include "platform/system/Thread.h"

#include <gtest/gtest.h>

namespace Zest
{
namespace
{
using platform::LoopbackServer;
using platform::ScriptedReply;

// Waits, bounded, for a final result.
int32_t Finish(HTTPTransfer& transfer)
{
    // Waits about 5 seconds at most, well above the time-out of 1000 set for the reply cases. A
    // transfer that is still running then returns kInProgress, which fails the caller's
    // comparison.
    for (int i = 0; i < 500 && transfer.GetResultCode() == HTTPTransfer::kInProgress; ++i)
        platform::sleep_ms(10);
    return transfer.GetResultCode();
}

std::string Url(const LoopbackServer& server, const std::string& path = "/")
{
    // The port is known only once the server runs, so URLs are put together at run time.
    return "http://127.0.0.1:" + std::to_string(server.port()) + path;
}

const std::string kGet = "GET / HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";

struct ReplyCase
{
    // Also the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    ScriptedReply reply;
    // In the table 0 stands for a delivered body, 3 for a 404, 4 for other statuses and for broken
    // or oversized replies, and 6 for a time-out.
    int32_t result;
    // Empty in each failing case, even where part of a body arrived: a partial answer must not be
    // handed out.
    std::string content;
};

class HTTPReplyTest : public testing::TestWithParam<ReplyCase>
{
};

TEST_P(HTTPReplyTest, EndsWithItsResultAndContent)
{
    const ReplyCase& c = GetParam();
    LoopbackServer server(c.reply);
    ASSERT_NE(server.port(), 0);
    HTTPTransfer transfer;
    // Shorter than the 3000 for which the silent servers hold the connection, so the time-out
    // comes before the close.
    transfer.SetTimeout(1000);
    // The oversize cases go just past this limit with 65 bytes, once announced in Content-Length
    // and once simply sent until the limit is crossed.
    transfer.SetMaxBody(64);
    transfer.SendRequest(Url(server), kGet);
    EXPECT_EQ(Finish(transfer), c.result) << transfer.GetFault();
    EXPECT_EQ(transfer.GetContent(), c.content);
}

// Pieces in a reply split it at awkward places, such as inside a header name, so the reader has to
// carry its state from one receive to the next. Chunk sizes are hexadecimal: 3 and abc, 2 and de,
// then 0 give "abcde". FFFFFFFFFFFF needs 48 bits, so it must be refused and not cut down to a
// smaller size.
INSTANTIATE_TEST_SUITE_P(
    Replies, HTTPReplyTest,
    testing::Values(
        // The body ends at its length even while the server keeps the connection open.
        ReplyCase{"Length", {{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, 0, 3000}, 0, "hello"},
        ReplyCase{"LengthInPieces",
                  {{"HTTP/1.1 200 OK\r\nConte", "nt-Length: 5\r\n\r\nhe", "llo"}, 30, 0},
                  0,
                  "hello"},
        ReplyCase{"UntilClose", {{"HTTP/1.0 200 OK\r\n\r\nall of it"}, 0, 0}, 0, "all of it"},
        ReplyCase{
            "Chunked",
            {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", "2\r\nde\r\n0\r\n\r\n"},
             30,
             3000},
            0,
            "abcde"},
        // Header names are not case-sensitive; chunk extensions are skipped.
        ReplyCase{"ChunkedLowerCaseWithExtension",
                  {{"HTTP/1.1 200 OK\r\ntransfer-encoding: "
                    "chunked\r\n\r\n3;name=x\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"}},
                  0,
                  "abcde"},
        ReplyCase{"NotFound", {{"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!"}}, 3, ""},
        ReplyCase{"Moved", {{"HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n"}}, 4, ""},
        // Faults of the peer are never reported as done.
        ReplyCase{"NoStatusLine", {{"Content-Length: 2\r\n\r\nhi"}}, 4, ""},
        ReplyCase{"NothingAtAll", {{}}, 4, ""},
        ReplyCase{"StopsMidBody", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf"}}, 4, ""},
        ReplyCase{
            "StopsMidChunk", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\nabc"}}, 4, ""},
        ReplyCase{
            "BadChunkSize", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n"}}, 4, ""},
        ReplyCase{"OversizeLength", {{"HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n"}, 0, 3000}, 4, ""},
        ReplyCase{"OversizeChunk",
                  {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFF\r\n"}, 0, 3000},
                  4,
                  ""},
        ReplyCase{"OversizeUntilClose", {{"HTTP/1.1 200 OK\r\n\r\n" + std::string(65, 'x')}, 0, 3000}, 4, ""},
        // A silent server ends in a time-out, not a hang.
        ReplyCase{"Silent", {{}, 0, 3000}, 6, ""},
        ReplyCase{"SilentMidBody", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf"}, 0, 3000}, 6, ""}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(HTTPTransferTest, PostSendsTheWholeRequestOnce)
{
    LoopbackServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}});
    // Large enough that a single send may take just part of it, so the transfer has to go on until
    // the rest is out.
    const std::string body(100000, 'b');
    const std::string request =
        "POST /form HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
        body;
    HTTPTransfer transfer;
    transfer.SendRequest(Url(server, "/form"), request);
    EXPECT_EQ(Finish(transfer), HTTPTransfer::kDone) << transfer.GetFault();
    EXPECT_EQ(transfer.GetContent(), "ok");
    transfer.WaitFinish();
    EXPECT_EQ(server.request(), request);
    // A second connection would mean that the form had been posted twice.
    EXPECT_EQ(server.connections(), 1);
}

TEST(HTTPTransferTest, SplitsTheUrl)
{
    struct Case
    {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"http://example.org/a/b", "http", "example.org", 80, "/a/b"},
        {"127.0.0.1:8080", "", "127.0.0.1", 8080, "/"},
        {"https://reports.example:8443", "https", "reports.example", 8443, "/"},
    };
    for (const Case& c : cases)
    {
        HTTPTransfer transfer;
        transfer.PrepareRequest(c.url);
        EXPECT_EQ(transfer.scheme, c.scheme) << c.url;
        EXPECT_EQ(transfer.host, c.host) << c.url;
        EXPECT_EQ(transfer.port, c.port) << c.url;
        EXPECT_EQ(transfer.path, c.path) << c.url;
    }
}

TEST(HTTPTransferTest, FailuresBeforeTheResponse)
{
    // A port nobody listens on: a server that is gone leaves its port closed.
    int closedPort = 0;
    {
        LoopbackServer gone({});
        closedPort = gone.port();
    }
    // An empty host, and a port above 65,535, both count as a host that can't be found; a refused
    // connection has its own code.
    struct Case
    {
        std::string url;
        int32_t result;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", HTTPTransfer::kConnectFailed},
        // Names that need no name server to fail: no traffic leaves the machine.
        {"http://:8080/", HTTPTransfer::kHostNotFound},
        {"http://127.0.0.1:99999/", HTTPTransfer::kHostNotFound},
        // Never sent in the clear when the URL asked for a secure connection.
        {"https://127.0.0.1:" + std::to_string(closedPort) + "/", HTTPTransfer::kConnectFailed},
    };
    for (const Case& c : cases)
    {
        HTTPTransfer transfer;
        transfer.SendRequest(c.url, kGet);
        EXPECT_EQ(Finish(transfer), c.result) << c.url;
        EXPECT_FALSE(transfer.GetFault().empty()) << c.url;
    }
}

TEST(HTTPTransferTest, AbortEndsAsAbortedAndResetReturnsToIdle)
{
    // This server sends nothing, so the transfer is still waiting for its answer when Abort is
    // called.
    LoopbackServer server({{}, 0, 3000});
    HTTPTransfer transfer;
    transfer.SendRequest(Url(server), kGet);
    platform::sleep_ms(50);
    transfer.Abort();
    // Goes through Finish because the aborted state need not be set by the time Abort returns.
    EXPECT_EQ(Finish(transfer), HTTPTransfer::kAborted);

    const int32_t id = transfer.GetTransferId();
    transfer.Reset();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::kIdle);
    // Reset must change the id as well, so that code holding the old one can tell that its
    // transfer is over.
    EXPECT_NE(transfer.GetTransferId(), id);
}

TEST(HTTPTransferTest, EachRequestTakesTwoTransferIds)
{
    LoopbackServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}});
    HTTPTransfer transfer;
    const int32_t before = transfer.GetTransferId();
    transfer.SendRequest(Url(server), kGet);
    // Compared before waiting for the result: both ids are taken by the time SendRequest returns.
    EXPECT_EQ(transfer.GetTransferId(), before + 2);
    EXPECT_EQ(Finish(transfer), HTTPTransfer::kDone);
}

} // namespace
} // namespace Zest
