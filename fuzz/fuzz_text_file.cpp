// Text files read through the engine's file layer: CR LF pairs across block boundaries, 0x1A,
// and stream positioning must hold for any bytes. The first byte picks the block size.
#include "FuzzInputFile.h"
#include "tavok/fs/FileBuf.h"
#include "tavok/log/LogChannel.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace
{
// The text as the file layer must deliver it: CR LF becomes LF, 0x1A ends the text.
std::string expected_text(const std::string& bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file layer's own log lines would only slow the search down.
    static const bool quiet = (tavok::set_log_thresholds(tavok::log_all_kinds, -2147483647), true);
    (void)quiet;
    if (size == 0)
        return 0;
    const std::size_t block = 1 + data[0] % 16;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const FuzzInputFile input("fuzz_text_file_", ".txt", data + 1, size - 1);
    std::string buffer(block, '\0');
    tavok::io::FileBuf file;
    file.pubsetbuf(buffer.data(), static_cast<std::streamsize>(block));
    if (!file.open(input.path(), tavok::open_mode::in))
        return 0;
    std::istream in(&file);
    std::string text;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();)
    {
        text += static_cast<char>(c);
        if (text.size() % 7 == 0)
            in.tellg();
    }
    // The block boundary test needs the file, so a lone CR at the very end stays a CR.
    const std::string expected = expected_text(bytes);
    if (text != expected)
        __builtin_trap();
    return 0;
}
