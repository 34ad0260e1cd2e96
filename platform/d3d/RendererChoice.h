#pragma once

#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace platform::d3d
{

// Whether a GL renderer string names a rasterizer that runs on the processor (Mesa's llvmpipe,
// softpipe and swrast, Google's SwiftShader). Such a driver calls itself accelerated, yet every
// frame it draws costs more than SDL's own software renderer drawing the same.
bool names_cpu_rasterizer(std::string_view gl_renderer);

// What draws for the renderer: SDL's driver name, and for a GL driver the GL renderer string
// ("opengl: llvmpipe (LLVM 15.0.6, 256 bits)").
std::string renderer_name(SDL_Renderer* renderer);

// Whether the renderer draws on a graphics processor: accelerated and not a CPU rasterizer.
bool runs_on_gpu(SDL_Renderer* renderer);

// A renderer for the window that draws on a graphics processor, or null when there is none: no
// GPU device node (unless SDL_RENDER_DRIVER names a driver), or a driver that turned out to
// rasterize on the processor (its renderer is closed again).
SDL_Renderer* create_gpu_renderer(SDL_Window* window);

// A renderer of SDL's software driver that writes the window's pixels straight to the window
// system, not through a texture of a GL driver that may itself run on the processor.
SDL_Renderer* create_software_renderer(SDL_Window* window);

} // namespace platform::d3d
