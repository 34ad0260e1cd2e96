// The peer side of bench_music, in a process of its own: libvorbisfile and our integer decoder
// export the same function names, so one program cannot link both.
//   bench_music_vorbisfile <in.ogg> <result>     decodes once; writes the seconds taken
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace
{

struct Memory
{
    std::vector<char> bytes;
    size_t position = 0;
};

size_t ReadMemory(void* buffer, size_t size, size_t count, void* source)
{
    auto* m = static_cast<Memory*>(source);
    const size_t n = size == 0 ? 0 : std::min(count, (m->bytes.size() - m->position) / size);
    std::memcpy(buffer, m->bytes.data() + m->position, n * size);
    m->position += n * size;
    return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int origin)
{
    auto* m = static_cast<Memory*>(source);
    const auto size = static_cast<ogg_int64_t>(m->bytes.size());
    const ogg_int64_t base = origin == SEEK_SET   ? 0
                             : origin == SEEK_CUR ? static_cast<ogg_int64_t>(m->position)
                                                  : size;
    if (base + offset < 0 || base + offset > size)
        return -1;
    m->position = static_cast<size_t>(base + offset);
    return 0;
}

long TellMemory(void* source)
{
    return static_cast<long>(static_cast<Memory*>(source)->position);
}

// The same work as our side: open from memory and decode to 16-bit stereo in 1024-frame reads.
int Decode(const char* path, const char* result)
{
    std::ifstream in(path, std::ios::binary);
    Memory memory{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, 0};
    std::vector<char> out(1024 * 4);
    const std::clock_t start = std::clock();
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&memory, &vorbis, nullptr, 0, {ReadMemory, SeekMemory, nullptr, TellMemory}) < 0)
        return 1;
    long frames = 0;
    for (;;)
    {
        int stream = 0;
        const long got = ov_read(&vorbis, out.data(), static_cast<int>(out.size()), 0, 2, 1, &stream);
        if (got <= 0)
            break;
        frames += got / 4;
    }
    ov_clear(&vorbis);
    const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    std::FILE* file = std::fopen(result, "w");
    if (!file)
        return 1;
    std::fprintf(file, "%.9f %ld\n", took, frames);
    return std::fclose(file) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: bench_music_vorbisfile <in.ogg> <result>\n");
        return 2;
    }
    return Decode(argv[1], argv[2]);
}
