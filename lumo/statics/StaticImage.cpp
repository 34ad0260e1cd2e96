/*
 * Shows an image through an ImageSpot that is kept at the control's size. The image arrives either
 * by path, through reload(), or directly through set_image().
 */
#include "lumo/statics/StaticImage.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/graphics/Image.h"

namespace tavok::lumo
{

StaticImage::StaticImage(const std::string& path) : BasicStatic(path), image_path_(path)
{
    reload();
}

StaticImage::StaticImage(Control* parent, const std::string& path)
    : BasicStatic(parent, path), image_path_(path)
{
    reload();
}

StaticImage::StaticImage(Control* parent) : BasicStatic(parent, "") {}

void StaticImage::set_image_path(const std::string& path)
{
    if (path == image_path_)
        return;
    image_path_ = path;
    reload();
}

void StaticImage::reload()
{
    Skin* language_skin = skin();
    if (image_path_.empty() || !language_skin)
        return;
    // The spot holds a bare pointer, so file_image_ keeps a file image alive while it is shown. If
    // there is none, the path is looked up as a resource id, and a null result leaves the spot
    // empty.
    file_image_ = language_skin->image_at(image_path_);
    Zest::Image* image = file_image_ ? file_image_.get() : language_skin->image_or_null(image_path_);
    spot_.set_image(image);
    spot_.set_dimensions(dimensions());
}

void StaticImage::set_image(Zest::Image* image)
{
    spot_.set_image(image);
    // A null image empties the spot but leaves the control's size as it was.
    if (image)
        set_dimensions({image->GetWidth(), image->GetHeight()});
}

void StaticImage::on_draw(Zest::Graphics* graphics)
{
    BasicStatic::on_draw(graphics);
    spot_.draw(graphics);
}

void StaticImage::on_dimensions_changed()
{
    BasicStatic::on_dimensions_changed();
    spot_.set_dimensions(dimensions());
}

} // namespace tavok::lumo
