#include "platform/d3d/RendererChoice.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform::d3d
{
namespace
{
constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The GL renderer string of the context a GL driver made current; empty for other drivers.
std::string gl_renderer_string(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).substr(0, 6) != "opengl" || !SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char*(SDLCALL*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get_string ? get_string(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Whether the machine has a graphics processor's device node. Without one every GL driver
// rasterizes on the processor, and loading it to ask costs more than the whole rest of the start.
bool gpu_device_present()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0 ||
            entry.path().filename().string().rfind("card", 0) == 0)
            return true;
    return std::filesystem::exists("/dev/nvidia0", error);
}
} // namespace

bool names_cpu_rasterizer(std::string_view gl_renderer)
{
    static constexpr std::array<std::string_view, 5> kCpu = {"llvmpipe", "softpipe", "swrast",
                                                             "software rasterizer", "swiftshader"};
    const std::string name = lower(gl_renderer);
    return std::any_of(kCpu.begin(), kCpu.end(),
                       [&name](std::string_view cpu) { return name.find(cpu) != std::string::npos; });
}

std::string renderer_name(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
        return "none";
    const std::string gl = gl_renderer_string(renderer);
    return gl.empty() ? std::string(info.name) : std::string(info.name) + ": " + gl;
}

bool runs_on_gpu(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))
        return false;
    return !names_cpu_rasterizer(gl_renderer_string(renderer));
}

SDL_Renderer* create_gpu_renderer(SDL_Window* window)
{
    // A driver named in SDL_RENDER_DRIVER is always tried.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !gpu_device_present())
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && !runs_on_gpu(renderer))
    {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer;
}

SDL_Renderer* create_software_renderer(SDL_Window* window)
{
    // Only a default: the environment may still ask for the texture road.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace platform::d3d
