#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace platform
{

namespace ddraw
{
class MemorySurface;
struct Rect;
} // namespace ddraw

// Shows a surface device's primary in one window. Windowed, the primary is the desktop and the
// window shows the part under its client area; in full screen the primary is the mode's picture,
// letterboxed over the window. Either way the renderer's logical size is the picture's, so
// SDL maps mouse events to the picture as it does on the Direct3D road.
class WindowPresenter
{
public:
    // Presents through the window's renderer, or opens one: a GPU's, else SDL's software one.
    explicit WindowPresenter(SDL_Window* window);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // full_screen: the device holds the display exclusively and the primary is the picture.
    // changed: the part of the primary that changed since the last show; where the picture is
    // shown unscaled (windowed, or a full-screen mode of the window's size) only that part is
    // copied to the window.
    void show(const ddraw::MemorySurface& primary, bool full_screen, const ddraw::Rect& changed);

private:
    // A picture of another format or size: the texture goes, and the next show is whole.
    void fit_picture(uint32_t format, int width, int height);
    // The texture of the picture's format and size, made on first use.
    bool make_texture();
    // The software road: the part is written to the window's own pixels and that rectangle
    // alone is sent to the window system. False when the window's surface does not fit.
    bool show_on_window_surface(const ddraw::MemorySurface& primary, const ddraw::Rect& part, int x, int y);

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    bool owned_ = false;         // made here, not the Direct3D road's
    bool software_ = false;      // SDL's software renderer, drawing on the window's surface
    bool stale_ = true;          // the window has not been shown the whole picture yet
    bool texture_behind_ = true; // the texture lacks what went to the window's surface
    SDL_Texture* texture_ = nullptr;
    uint32_t format_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace platform
