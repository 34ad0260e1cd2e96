/*
 * Draws a movie widget and then a black picture over it whose alpha falls as the logo's opacity
 * rises. The movie widget has the black cover as a child, but Impl owns it, so the constructor
 * adds it and the destructor takes it out again. draw paints both directly, movie first, and
 * has_ended runs the movie's update itself.
 */
#include "lumo/screens/FlashLogoFaderObject.h"

#include "lumo/skin/SkinGlobals.h"
#include "zest/flash/FlashWidget.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <vector>

namespace tavok::lumo
{

namespace
{

// The black layer over the movie: opaque at opacity 0, clear at 1.
class Fader : public Zest::Widget
{
public:
    Fader(int width, int height)
    {
        std::vector<uint32_t> bits(size_t(width) * height, 0xFF000000u);
        black_.SetBits(bits.data(), width, height);
    }

    void Draw(Zest::Graphics* graphics) override
    {
        if (!graphics->mDestImage)
            return;
        // The 0.5 rounds to the nearest alpha: opacity 0.25 gives 0.75 * 255 + 0.5 = 191.75, cut
        // to 191.
        graphics->mDestImage->Blt(
            &black_, 0, 0, Zest::Rect(0, 0, black_.GetWidth(), black_.GetHeight()),
            Zest::Color(255, 255, 255, static_cast<int>((1.0f - opacity) * 255.0f + 0.5f)), 0);
    }

    float opacity = 0;

private:
    Zest::MemoryImage black_;
};

} // namespace

class FlashLogoFaderObject::Impl : public Zest::FlashWidget
{
public:
    Impl() : FlashWidget(0, nullptr) {}
    std::unique_ptr<Fader> fader;
};

FlashLogoFaderObject::FlashLogoFaderObject(const std::string& movie_file) : impl_(std::make_unique<Impl>())
{
    const math::Dimensions2<int> screen = screen_size();
    impl_->Resize(0, 0, screen.width(), screen.height());
    impl_->PlayMovie(movie_file);
    impl_->fader = std::make_unique<Fader>(screen.width(), screen.height());
    impl_->fader->Resize(0, 0, screen.width(), screen.height());
    impl_->AddWidget(impl_->fader.get());
}

FlashLogoFaderObject::~FlashLogoFaderObject()
{
    // The fader is a member of Impl and dies before the FlashWidget base does, so it has to leave
    // the child list first; otherwise the base would be destroyed while still holding a pointer to
    // it.
    impl_->RemoveWidget(impl_->fader.get());
}

void FlashLogoFaderObject::draw(Zest::Graphics* graphics, float opacity)
{
    impl_->fader->opacity = opacity;
    impl_->Draw(graphics);
    impl_->fader->Draw(graphics);
}

bool FlashLogoFaderObject::has_ended()
{
    // The movie's state moves on with the widget's update, which the widget tree does not run
    // for a logo.
    impl_->Update();
    return impl_->mState == Zest::FlashWidget::Ended;
}

} // namespace tavok::lumo
