// Feeds arbitrary bytes as an HTTP response, split where the first byte says, then the close.
#include "zest/net/HttpResponseParser.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Responses arrive in pieces: the first byte picks the piece size.
    const size_t piece = 1 + data[0] % 64;
    Zest::HttpResponseParser parser(4096);
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    while (left > 0 && parser.GetState() == Zest::HttpResponseParser::State::Reading)
    {
        const size_t n = left < piece ? left : piece;
        parser.Feed(bytes, n);
        bytes += n;
        left -= n;
    }
    parser.Finish();
    if (parser.Content().size() > 4096)
        std::abort();
    return 0;
}
