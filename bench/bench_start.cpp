// What the start pays for the display's surfaces, for a picture handed to an image and for the
// language versions of the resources: the
// three 800 x 600 surfaces of a full-screen display made and drawn once, in zero-filled vectors
// as they were kept and in the page buffers that keep them now; and a decoded picture copied
// into a memory image beside one taken over. Both count every thread's processor time,
// faults on fresh memory included. The language versions are asked for 60 pictures that only the
// archive holds, through the disk's listings as they were asked and through the folder lookup.
#include "lumo/resource/LanguageFiles.h"
#include "lumo/stream/DataFile.h"
#include "platform/system/PageBuffer.h"
#include "tavok/fs/PathManager.h"
#include "zest/graphics/ImageHost.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/Image.h"
#include "zest/pak/PakInterface.h"
#include "zest/pak/PakWriter.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace
{

constexpr size_t kSurfaceBytes = size_t{800} * 600 * 4;
constexpr int kSurfaces = 3; // primary, back buffer, draw surface
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;

// The first frame writes every byte of each surface.
template <class Buffer> void DrawOnce(Buffer& buffer)
{
    std::memset(buffer.data(), 0x3C, kSurfaceBytes);
    benchmark::DoNotOptimize(buffer.data());
}

void SurfacesInZeroedVectors(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<std::vector<uint8_t>> surfaces;
        for (int i = 0; i < kSurfaces; ++i)
            DrawOnce(surfaces.emplace_back(kSurfaceBytes, 0));
    }
}
BENCHMARK(SurfacesInZeroedVectors)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void SurfacesInPageBuffers(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<platform::PageBuffer> surfaces;
        for (int i = 0; i < kSurfaces; ++i)
            DrawOnce(surfaces.emplace_back(kSurfaceBytes));
    }
}
BENCHMARK(SurfacesInPageBuffers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A decoded picture as the decoders leave it.
std::unique_ptr<ImageLib::Image> Decoded()
{
    auto picture =
        std::make_unique<ImageLib::Image>(kPictureWidth, kPictureHeight, ImageLib::Image::Unfilled{});
    std::memset(picture->GetBits(), 0xFF, size_t{kPictureWidth} * kPictureHeight * 4);
    return picture;
}

// Hand stands for the way a loaded picture reaches its memory image.
template <class Hand> void PictureIntoImage(benchmark::State& state, Hand hand)
{
    Zest::ImageHost host;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::unique_ptr<ImageLib::Image> picture = Decoded();
        state.ResumeTiming();
        Zest::MemoryImage image(&host);
        hand(image, *picture);
        benchmark::DoNotOptimize(image.mBits.get());
    }
}

void PictureCopiedIntoImage(benchmark::State& state)
{
    PictureIntoImage(state, [](Zest::MemoryImage& image, ImageLib::Image& picture)
                     { image.SetBits(picture.GetBits(), picture.GetWidth(), picture.GetHeight(), false); });
}
BENCHMARK(PictureCopiedIntoImage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void PictureTakenOverByImage(benchmark::State& state)
{
    PictureIntoImage(state, [](Zest::MemoryImage& image, ImageLib::Image& picture)
                     { image.AdoptBits(std::move(picture), false); });
}
BENCHMARK(PictureTakenOverByImage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A scratch folder that is the working folder while it lives, with an archive of pictures of
// the language "en" and no data folder on disk, as the game runs.
class ArchiveOnlyData
{
public:
    static constexpr int kPictures = 60;

    ArchiveOnlyData()
        : mFormer(std::filesystem::current_path()),
          mRoot(std::filesystem::temp_directory_path() /
                ("bench_start_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(mRoot / "data/en/images");
        std::filesystem::current_path(mRoot);
        for (int i = 0; i < kPictures; ++i)
            std::ofstream(Name(i, "data/en/images/")) << "png";
        Zest::PakWriter writer;
        std::string error;
        if (!writer.AddTree(mRoot.string(), "data", &error) || !writer.Write("main.pak", &error) ||
            (std::filesystem::remove_all(mRoot / "data"), !mPak.AddPakFile("main.pak", &error)))
            throw std::runtime_error(error);
    }
    ~ArchiveOnlyData()
    {
        std::filesystem::current_path(mFormer);
        std::filesystem::remove_all(mRoot);
    }
    static std::string Name(int i, const char* folder) { return folder + std::to_string(i) + ".png"; }

private:
    std::filesystem::path mFormer;
    std::filesystem::path mRoot;
    Zest::PakInterface mPak;
};

template <class Lookup> void LanguageVersions(benchmark::State& state, Lookup lookup)
{
    const ArchiveOnlyData data;
    for (auto _ : state)
        for (int i = 0; i < ArchiveOnlyData::kPictures; ++i)
            benchmark::DoNotOptimize(lookup(ArchiveOnlyData::Name(i, "data/images/")));
}

// The disk asked for the spelling, listed for a match and opened through the archive.
void LanguageVersionsThroughListings(benchmark::State& state)
{
    LanguageVersions(state,
                     [](const std::string& path)
                     {
                         const std::string variant = tavok::lumo::resolve_data_path(path, "en");
                         if (tavok::lumo::file_matches(variant))
                             return variant;
                         Zest::PakFilePtr file = tavok::lumo::open_data_file(variant, "r");
                         const bool found = file != nullptr;
                         tavok::lumo::close_data_file(std::move(file));
                         return found ? variant : std::string();
                     });
}
BENCHMARK(LanguageVersionsThroughListings)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void LanguageVersionsThroughFolderLookup(benchmark::State& state)
{
    LanguageVersions(state,
                     [](const std::string& path) { return tavok::lumo::language_local_file(path, "en"); });
}
BENCHMARK(LanguageVersionsThroughFolderLookup)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
