/*
 * Parses an HTTP response from pieces of any size and collects the body up to a size limit. Feed
 * appends each piece to pending_ and runs steps while they make progress, first over the header
 * lines, then over the body in the framing that the headers chose. position_ marks what is
 * consumed, and unread bytes wait for the next Feed. The caller reports the end of the connection
 * with Finish; once the state leaves Reading, both calls just return it.
 */
#include "zest/net/HttpResponseParser.h"

#include "zest/util/StringUtil.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Zest
{
namespace
{
// Header names are case-insensitive in HTTP.
bool StartsWithName(const std::string& line, const char* name)
{
    const size_t length = std::strlen(name);
    if (line.size() < length)
        return false;
    // The casts are needed, as tolower is undefined for negative char values other than EOF.
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) !=
            std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Parses digits of the base up to the end; false on anything else or an overflow of the limit.
bool ParseNumber(const std::string& text, int base, uint64_t limit, uint64_t* value)
{
    if (text.empty())
        return false;
    uint64_t result = 0;
    for (const char c : text)
    {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // The check after each digit keeps the value within the limit before the next
        // multiplication, so it cannot wrap for a limit below 2^60. Hex "1a" gives 1, then 1 * 16
        // + 10 = 26.
        result = result * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (result > limit)
            return false;
    }
    *value = result;
    return true;
}
} // namespace

HttpResponseParser::State HttpResponseParser::Feed(const char* data, size_t size)
{
    if (state_ != State::Reading)
        return state_;
    pending_.append(data, size);
    bool progress = true;
    while (state_ == State::Reading && progress)
        progress = headersDone_ ? StepBody() : StepHeaders();
    // Keep only what is still to be read.
    pending_.erase(0, position_);
    position_ = 0;
    // Whole lines are gone from pending_ by now, so this bounds a line whose end has not arrived.
    if (state_ == State::Reading && !headersDone_ && pending_.size() > kMaxHeaderLine)
        return Fail("header line too long");
    return state_;
}

HttpResponseParser::State HttpResponseParser::Finish()
{
    if (state_ != State::Reading)
        return state_;
    if (!statusSeen_)
        return Fail(pending_.empty() && content_.empty() ? "no response" : "no status line");
    // Without a length or chunks, the close itself marks the end of the body; in the other
    // framings it comes too early.
    if (headersDone_ && body_ == Body::UntilClose)
    {
        state_ = State::Done;
        return state_;
    }
    return Fail("response cut short");
}

bool HttpResponseParser::TakeLine(std::string& line)
{
    // A line end split between two pieces is found on the next Feed, because nothing is consumed
    // until both bytes are there.
    const size_t end = pending_.find("\r\n", position_);
    if (end == std::string::npos)
        return false;
    line.assign(pending_, position_, end - position_);
    position_ = end + 2;
    return true;
}

bool HttpResponseParser::StepHeaders()
{
    std::string line;
    if (!TakeLine(line))
        return false;
    headerBytes_ += line.size() + 2;
    if (headerBytes_ > kMaxHeaderBytes)
    {
        Fail("headers too long");
        return false;
    }
    if (!statusSeen_)
    {
        // "HTTP/1.x ddd ..." and nothing else may open the response.
        if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || line[8] != ' ' ||
            !std::isdigit(static_cast<unsigned char>(line[9])) ||
            !std::isdigit(static_cast<unsigned char>(line[10])) ||
            !std::isdigit(static_cast<unsigned char>(line[11])))
        {
            Fail("no status line");
            return false;
        }
        statusSeen_ = true;
        // The digits were checked above, so stoi cannot throw. A status other than 200 stops the
        // parse here, even a redirect, and the body is not read.
        status_ = std::stoi(line.substr(9, 3));
        if (status_ != 200)
            state_ = State::Refused;
        return true;
    }
    if (line.empty())
    {
        headersDone_ = true;
        // An empty body has to end here: TakeCounted takes nothing at 0 remaining, so StepBody
        // would not reach Done.
        if (body_ == Body::Length && remaining_ == 0)
            state_ = State::Done;
        return true;
    }
    HeaderLine(line);
    return true;
}

// Chunked framing wins over a length in either order: a later Content-Length is skipped, and an
// earlier one is overridden, its count replaced by the first chunk's size.
void HttpResponseParser::HeaderLine(const std::string& line)
{
    static const char kEncoding[] = "Transfer-Encoding:";
    static const char kLength[] = "Content-Length:";
    if (StartsWithName(line, kEncoding))
    {
        const std::string value = StringToLower(Trim(line.substr(sizeof kEncoding - 1)));
        if (value != "identity")
            body_ = Body::Chunked;
    }
    else if (StartsWithName(line, kLength) && body_ != Body::Chunked)
    {
        uint64_t length = 0;
        if (!ParseNumber(Trim(line.substr(sizeof kLength - 1)), 10, maxBody_, &length))
        {
            Fail("bad or oversize Content-Length");
            return;
        }
        body_ = Body::Length;
        remaining_ = length;
    }
}

bool HttpResponseParser::AppendContent(const char* data, size_t size)
{
    // Each chunk size is limited on its own, so the sum over the chunks is checked here.
    if (content_.size() + size > maxBody_)
    {
        Fail("body larger than " + std::to_string(maxBody_) + " bytes");
        return false;
    }
    content_.append(data, size);
    return true;
}

bool HttpResponseParser::StepBody()
{
    const size_t available = pending_.size() - position_;
    switch (body_)
    {
    case Body::Chunked:
        return StepChunk();
    case Body::UntilClose:
        if (available == 0)
            return false;
        if (!AppendContent(pending_.data() + position_, available))
            return false;
        position_ += available;
        return false;
    case Body::Length:
        if (TakeCounted(available) && remaining_ == 0)
            state_ = State::Done;
        return false;
    }
    return false;
}

bool HttpResponseParser::TakeCounted(size_t available)
{
    // With 10 remaining and 4 available, 4 are taken and 6 stay due.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(remaining_, available));
    if (n == 0 || !AppendContent(pending_.data() + position_, n))
        return false;
    position_ += n;
    remaining_ -= n;
    return true;
}

// Cycles through Size, Data and DataEnd. For "5\r\nhello\r\n0\r\n" it reads size 5, takes five
// bytes, checks the empty line after them and ends at size 0.
bool HttpResponseParser::StepChunk()
{
    std::string line;
    switch (chunk_)
    {
    case Chunk::Size:
    {
        if (!TakeLine(line))
            return false;
        // A chunk extension follows a ';' and carries nothing we use.
        const std::string size = Trim(line.substr(0, line.find(';')));
        uint64_t value = 0;
        if (!ParseNumber(size, 16, maxBody_, &value))
        {
            Fail("bad chunk size line");
            return false;
        }
        remaining_ = value;
        // The last chunk ends the body; trailers that may follow carry nothing we use.
        if (value == 0)
            state_ = State::Done;
        chunk_ = Chunk::Data;
        return state_ == State::Reading;
    }
    case Chunk::Data:
        if (!TakeCounted(pending_.size() - position_))
            return false;
        if (remaining_ == 0)
            chunk_ = Chunk::DataEnd;
        return true;
    case Chunk::DataEnd:
        if (!TakeLine(line))
            return false;
        // With size 3 before "hello", the rest "lo" shows up here in place of the empty line.
        if (!line.empty())
        {
            Fail("chunk longer than its size");
            return false;
        }
        chunk_ = Chunk::Size;
        return true;
    }
    return false;
}

HttpResponseParser::State HttpResponseParser::Fail(const std::string& fault)
{
    // Feed and Finish return early in the Failed state, so the first fault is kept.
    fault_ = fault;
    state_ = State::Failed;
    return state_;
}

} // namespace Zest
