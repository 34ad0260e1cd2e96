// Loading a resource group of 200 images and 10 image fonts from an archive, beside decoding the
// same PNG files with libpng alone; decoding a JPEG background; and how long the main thread's
// lookups wait while the loading thread loads.
//
// Like with like: both sides decode the same PNG bytes into 32-bit pixels. The plain side reads
// them from memory; the group load also reads them from the archive, makes the surface images,
// fonts and records, and is released (outside the timing) between rounds so that every round
// decodes afresh.
//
// The CPU column counts every thread of the process (the loading thread too), so that a load
// that hands work to another thread cannot look cheaper than it is; compare the CPU columns,
// which a busy machine does not inflate as it does the wall-clock ones.
#include "platform/ddraw/FakeDirectDraw.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/UrlOpener.h"
#include "platform/system/Thread.h"
#include "platform/window/FakeWindowSystem.h"
#include "zest/app/ZestAppBase.h"
#include "zest/font/Font.h"
#include "zest/imagefile/Image.h"
#include "zest/imagefile/JpegCodec.h"
#include "zest/imagefile/PngCodec.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterface.h"
#include "zest/pak/PakWriter.h"
#include "zest/resource/ResourceManager.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>

namespace
{

constexpr int kImages = 200;
constexpr int kFonts = 10;
const char* const kGroup = "Bench";

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_resources";
    return folder;
}

[[noreturn]] void Die(const std::string& why)
{
    std::fprintf(stderr, "bench_resources: %s\n", why.c_str());
    std::abort();
}

std::string Name(const char* stem, int i, const char* extension)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%03d%s", stem, i, extension);
    return name;
}

// A picture with smooth colours and some detail, as game art has, so the PNG is neither trivial
// nor incompressible.
void WritePng(const std::filesystem::path& path, int width, int height, int seed)
{
    ImageLib::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.GetBits()[y * width + x] = 0xFF000000u | uint32_t((x * 3 + seed) & 0xFF) << 16 |
                                             uint32_t((y * 5 + x * y / 7) & 0xFF) << 8 |
                                             uint32_t(((x ^ y) * seed) & 0xFF);
    if (!ImageLib::SavePNG(path.string(), image))
        Die("cannot write " + path.string());
}

// The data tree, packed into one archive registered with the process's file layer, and the PNG files' bytes
// for the plain decode.
struct BenchData
{
    std::vector<std::vector<uint8_t>> pngFiles;

    BenchData()
    {
        const auto src = Folder() / "src";
        std::filesystem::remove_all(Folder());
        std::filesystem::create_directories(src / "data/images");
        std::filesystem::create_directories(src / "data/fonts");
        std::string manifest = "<ResourceManifest><Resources id=\"Bench\">\n<SetDefaults path=\"data\"/>\n";
        for (int i = 0; i < kImages; ++i)
        {
            WritePng(src / "data/images" / Name("img", i, ".png"), 96, 64, i + 1);
            manifest += "<Image path=\"images/" + Name("img", i, ".png") + "\" nopal=\"\"/>\n";
        }
        for (int i = 0; i < kFonts; ++i)
        {
            WritePng(src / "data/fonts" / Name("font", i, ".png"), 256, 16, i + 7);
            std::ofstream(src / "data/fonts" / Name("font", i, ".txt"))
                << "Define Chars ('A', 'B', 'C', 'D');\n"
                   "CreateHorzSpanRectList Rects (0, 0, 999, 16) (64, 64, 64, 64);\n"
                   "SetDefaultPointSize 12;\nCreateLayer Face;\n"
                   "LayerSetImage Face '"
                << Name("font", i, ".png")
                << "';\nLayerSetImageMap Face Chars Rects;\n"
                   "LayerSetCharWidths Face Chars (10, 10, 10, 10);\nLayerSetAscent Face 12;\n";
            manifest += "<Font path=\"fonts/" + Name("font", i, ".txt") + "\"/>\n";
        }
        std::ofstream(src / "resources.xml") << manifest << "</Resources></ResourceManifest>\n";
        Zest::PakWriter writer;
        if (!writer.AddTree(src.string(), "", nullptr) ||
            !writer.Write((Folder() / "bench.pak").string(), nullptr) ||
            !Zest::gPakInterfaceInstance->AddPakFile((Folder() / "bench.pak").string()))
            Die("cannot build the archive");
        for (const char* sub : {"data/images", "data/fonts"})
            for (const auto& entry : std::filesystem::directory_iterator(src / sub))
                if (entry.path().extension() == ".png")
                {
                    std::ifstream in(entry.path(), std::ios::binary);
                    pngFiles.emplace_back(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
                }
        // From here on only the archive holds the data.
        std::filesystem::remove_all(src);
    }
};

class BenchApp : public Zest::ZestAppBase
{
public:
    BenchApp() : ZestAppBase(Services())
    {
        noSound = true;
        platform::set_message_box(&boxes_);
    }
    ~BenchApp() override { platform::set_message_box(nullptr); }
    bool ChangeDirectoryHook(const std::string&) override { return true; }

private:
    static Zest::AppServices Services()
    {
        Zest::AppServices s;
        s.windows = std::make_unique<platform::FakeWindowSystem>();
        s.settings = std::make_unique<platform::MemorySettingsStore>();
        s.urls = std::make_unique<platform::FakeUrlOpener>();
        s.lockFolder = Folder().string();
        return s;
    }

    platform::FakeMessageBox boxes_;
};

struct Fixture
{
    BenchData data;
    platform::ddraw::FakeDirectDraw device;
    std::unique_ptr<BenchApp> app;
    Zest::ResourceManager* manager = nullptr;

    Fixture()
    {
        platform::ddraw::set_library(&device.library());
        app = std::make_unique<BenchApp>();
        app->Init();
        manager = app->resourceManager.get();
        if (!manager->ParseManifestFile("resources.xml"))
            Die(manager->GetErrorText());
    }

    // Releases the group and the shared images, so that the next load decodes again.
    void Release()
    {
        manager->DeleteGroup(kGroup);
        app->PurgeSharedImages();
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// The yardstick: libpng's simplified API decoding the same files into 32-bit pixels.
void PlainLibpngDecode(benchmark::State& state)
{
    const auto& files = Shared().data.pngFiles;
    std::vector<uint32_t> pixels;
    for (auto _ : state)
        for (const auto& file : files)
        {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
                Die(image.message);
            image.format = PNG_FORMAT_BGRA;
            pixels.resize(PNG_IMAGE_SIZE(image) / 4);
            if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
                Die(image.message);
            benchmark::DoNotOptimize(pixels.data());
        }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(PlainLibpngDecode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// An 800 x 600 JPEG background, as the map, the towns and the farms have.
const std::vector<uint8_t>& JpegBackground()
{
    static const std::vector<uint8_t> bytes = []
    {
        ImageLib::Image image(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                image.GetBits()[y * 800 + x] = 0xFF000000u | uint32_t((x * 3) & 0xFF) << 16 |
                                               uint32_t((y * 5 + x * y / 7) & 0xFF) << 8 |
                                               uint32_t((x ^ y) & 0xFF);
        std::filesystem::create_directories(Folder());
        const std::string path = (Folder() / "background.jpg").string();
        if (!ImageLib::SaveJPEG(path, image, 85))
            Die("cannot write " + path);
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

// The former way: libjpeg decodes to RGB rows, a loop of ours packs each pixel into 32 bits.
void JpegDecodeRgbThenPack(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = JpegBackground();
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> row;
    for (auto _ : state)
    {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        pixels.resize(size_t(info.output_width) * info.output_height);
        row.resize(size_t(info.output_width) * 3);
        while (info.output_scanline < info.output_height)
        {
            uint32_t* out = pixels.data() + size_t(info.output_scanline) * info.output_width;
            JSAMPROW at = row.data();
            jpeg_read_scanlines(&info, &at, 1);
            const uint8_t* p = row.data();
            for (size_t x = 0; x < info.output_width; ++x, p += 3)
                out[x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(JpegDecodeRgbThenPack)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Ours: the library converts straight into the picture's rows.
void JpegDecodeToPicture(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = JpegBackground();
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageLib::DecodeJPEG(bytes, "background.jpg"));
}
BENCHMARK(JpegDecodeToPicture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void GroupLoadFromArchive(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state)
    {
        if (!fixture.manager->LoadGroup(kGroup))
            state.SkipWithError(fixture.manager->GetErrorText().c_str());
        state.PauseTiming();
        fixture.Release();
        state.ResumeTiming();
    }
    state.counters["files"] = kImages + kFonts;
}
BENCHMARK(GroupLoadFromArchive)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// How often the calling thread has been switched out so far: waits it chose (a lock, a sleep) and
// preemptions it did not.
struct Switches
{
    long waits = 0;
    long preemptions = 0;
};

// Read from the kernel's status of the calling thread, which keeps POSIX headers out of benchmarks.
Switches ThreadSwitches()
{
    Switches switches;
    std::ifstream status("/proc/thread-self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "voluntary_ctxt_switches:")
            status >> switches.waits;
        else if (key == "nonvoluntary_ctxt_switches:")
            status >> switches.preemptions;
    }
    return switches;
}

// The main thread looks resources up while the loading thread loads the group one resource
// per call: the counters are the longest single lookup, the frame's worst wait, and the longest
// one the scheduler did not preempt. Pinned to one core, the loading thread takes the core for a
// time slice (milliseconds) whenever it preempts the main thread mid-lookup, whatever the lookup
// does; only a lookup that was not preempted shows how long the loader's locks hold it.
void LookupWhileLoading(benchmark::State& state)
{
    Fixture& fixture = Shared();
    double worstUs = 0;
    double worstUnpreemptedUs = 0;
    double lookupsThatWaited = 0;
    for (auto _ : state)
    {
        std::atomic<bool> done{false};
        platform::Thread loader(
            [&]
            {
                fixture.manager->BeginGroupLoad(kGroup);
                while (fixture.manager->LoadNextResource())
                {
                }
                fixture.manager->MarkGroupLoaded(kGroup);
                done = true;
            });
        while (!done)
            for (int i = 0; i < kImages; i += 10)
            {
                const Switches before = ThreadSwitches();
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(fixture.manager->GetImage(Name("img", i, "")).GetDDImage());
                benchmark::DoNotOptimize(fixture.manager->GetFont(Name("font", i % kFonts, "")));
                const std::chrono::duration<double, std::micro> took =
                    std::chrono::steady_clock::now() - start;
                const Switches after = ThreadSwitches();
                worstUs = std::max(worstUs, took.count());
                if (after.preemptions == before.preemptions)
                    worstUnpreemptedUs = std::max(worstUnpreemptedUs, took.count());
                if (after.waits != before.waits)
                    ++lookupsThatWaited;
            }
        loader.join();
        state.PauseTiming();
        fixture.Release();
        state.ResumeTiming();
    }
    state.counters["worst_lookup_us"] = worstUs;
    state.counters["worst_unpreempted_lookup_us"] = worstUnpreemptedUs;
    state.counters["lookups_that_waited"] = lookupsThatWaited;
}
BENCHMARK(LookupWhileLoading)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
