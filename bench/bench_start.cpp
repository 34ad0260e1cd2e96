// What the start pays for the display's surfaces and for a picture handed to an image: the
// three 800 x 600 surfaces of a full-screen display made and drawn once, in zero-filled vectors
// as they were kept and in the page buffers that keep them now; and a decoded picture copied
// into a memory image beside one taken over. Both count every thread's processor time,
// faults on fresh memory included.
#include "platform/system/PageBuffer.h"
#include "zest/graphics/ImageHost.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/Image.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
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

} // namespace
