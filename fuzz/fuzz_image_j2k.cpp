/*
 * Offers each input to the system's J2K decoder through callbacks that read from memory, with Seek
 * and Read sharing one Input cursor. The picture's size is asked for first, and only a bounded one
 * is decoded.
 */
#include "platform/image/J2kCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

struct Input
{
    const uint8_t* data;
    size_t size;
    size_t pos;
};

int Seek(void* user, long offset)
{
    auto* in = static_cast<Input*>(user);
    // Clamping keeps pos within size, or the subtraction in Read would wrap. Seeking to 500 in 100
    // bytes leaves pos at 100, and the next Read returns 0.
    in->pos = std::min(static_cast<size_t>(offset), in->size);
    return 0;
}

int Read(void* buffer, int count, void* user)
{
    auto* in = static_cast<Input*>(user);
    const size_t n = std::min(static_cast<size_t>(count), in->size - in->pos);
    std::memcpy(buffer, in->data + in->pos, n);
    in->pos += n;
    return static_cast<int>(n);
}

void Close(void*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<platform::J2kCodec> codec = platform::LoadJ2kCodec();
    // Without the system's codec there is nothing to feed.
    if (!codec)
        return 0;
    Input input{data, size, 0};
    const auto decoder = codec->OpenCustom(platform::J2kStream{Seek, Read, Close, &input});
    int width = 0, height = 0, components = 0;
    if (!decoder || decoder->GetInfo(&width, &height, &components) != 0)
        return 0;
    // Allows at most 1048576 pixels, which is 4 MiB of buffer; the 64-bit product cannot overflow.
    if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * height > (1u << 20))
        return 0;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    decoder->Decode(pixels.data(), pixels.size() * 4, "bpp=4,rl=0", width * 4);
    return 0;
}
