/*
 * Captures the screen into an image the caller supplies. The display's screen image is preferred;
 * when it is absent or gives no pixels, the widgets are drawn into a fresh image and that is
 * copied instead. Both ways end in draw_whole, and both rely on the size check made at the start.
 */
#include "lumo/draw/ScreenCapture.h"

#include "tavok/diag/ProfileScope.h"
#include "tavok/error/ReportThrow.h"
#include "zest/app/ZestAppBase.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/widget/WidgetManager.h"

namespace tavok::lumo
{
namespace
{

int screen_width()
{
    return Zest::gApp ? Zest::gApp->GetWidth() : 0;
}

int screen_height()
{
    return Zest::gApp ? Zest::gApp->GetHeight() : 0;
}

void draw_whole(Zest::MemoryImage* destination, Zest::Image* image)
{
    ProfileScope scope("g.DrawImage(&dd_image, 0, 0)");
    Zest::Graphics g(destination);
    g.DrawImage(image, 0, 0);
}

} // namespace

void capture_screen(Zest::MemoryImage* destination)
{
    ProfileScope scope("capture_screen");
    // A null destination throws as well. Without an application the expected size is 0 by 0.
    if (!destination || destination->GetWidth() != screen_width() ||
        destination->GetHeight() != screen_height())
        throw_runtime_error(SourceLocation::here(),
                            "Attempt to capture the screen in the invalid size of the image");
    Zest::DDInterface* display = Zest::gApp ? Zest::gApp->Display() : nullptr;
    // Each step may yield null, and any null leads to the widget fallback below.
    if (Zest::DDImage* screen = display ? display->GetScreenImage() : nullptr)
    {
        bool has_bits = false;
        {
            // The inner scope ends before the drawing, so the time of GetBits is measured apart
            // from it.
            ProfileScope bits("dd_image.GetBits()");
            has_bits = screen->GetBits() != nullptr;
        }
        if (has_bits)
        {
            draw_whole(destination, screen);
            return;
        }
    }
    const std::shared_ptr<Zest::MemoryImage> widgets = render_widgets_image();
    // Without pixels here either, the destination is left as it was and nothing is thrown.
    if (widgets && widgets->GetBits())
        draw_whole(destination, widgets.get());
}

std::shared_ptr<Zest::MemoryImage> render_widgets_image()
{
    auto image = std::make_shared<Zest::MemoryImage>();
    image->Create(screen_width(), screen_height());
    // Cleared before the widgets draw, so places that no widget paints stay cleared. Without a
    // widget manager the cleared image is returned, not null.
    image->ClearBits();
    if (Zest::gApp && Zest::gApp->widgetManager)
    {
        Zest::Graphics g(image.get());
        Zest::gApp->widgetManager->DrawWidgetsTo(&g);
    }
    return image;
}

} // namespace tavok::lumo
