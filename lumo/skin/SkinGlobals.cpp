/*
 * Holds one record for the whole process with the file names, language, screen size and both
 * skins. The setters only store values, and the create functions read them at the moment of the
 * call, so a name or language set afterwards reaches a skin only when that skin is created again.
 * The accessors hand out plain pointers into the record, which keeps the ownership.
 */
#include "lumo/skin/SkinGlobals.h"

#include "lumo/skin/Skin.h"

#include <memory>

namespace tavok::lumo
{
namespace
{

struct SkinSettings
{
    std::string skin_file;
    std::string common_skin_file;
    std::string language;
    std::string texts_file;
    std::string resources_file = "properties/resources.xml";
    math::Dimensions2<int> screen{0, 0};
    std::unique_ptr<Skin> skin;
    std::unique_ptr<Skin> common_skin;
};

SkinSettings& settings()
{
    static SkinSettings instance;
    return instance;
}

std::string text_of(const char* text)
{
    // A std::string cannot be built from a null pointer, so null becomes an empty setting.
    return text ? text : "";
}

} // namespace

void set_skin_file_name(const char* name)
{
    settings().skin_file = text_of(name);
}

void set_common_skin_file_name(const char* name)
{
    settings().common_skin_file = text_of(name);
}

void set_skin_language(const char* language)
{
    settings().language = text_of(language);
}

const std::string& skin_language()
{
    return settings().language;
}

void set_language_file_name(const char* name)
{
    settings().texts_file = text_of(name);
}

const std::string& language_file_name()
{
    return settings().texts_file;
}

void set_resources_file_name(const std::string& name)
{
    settings().resources_file = name;
}

const std::string& resources_file_name()
{
    return settings().resources_file;
}

void set_screen_size(int width, int height)
{
    settings().screen = math::Dimensions2<int>(width, height);
}

math::Dimensions2<int> screen_size()
{
    return settings().screen;
}

void create_skin(Zest::ResourceManager& resources)
{
    SkinSettings& global = settings();
    // The new skin is complete before the old one is destroyed: a constructor that throws leaves
    // the old skin in place, while success invalidates pointers taken earlier from skin().
    global.skin = std::make_unique<Skin>(resources, global.skin_file, global.language, global.texts_file);
}

void create_skin(Zest::ResourceManager& resources, const std::string& group)
{
    create_skin(resources);
    // The skin is already installed here, so it stays when loading the group throws.
    settings().skin->load_resources(group);
}

void create_common_skin(Zest::ResourceManager& resources)
{
    SkinSettings& global = settings();
    global.common_skin =
        std::make_unique<Skin>(resources, global.common_skin_file, global.language, "", true);
}

Skin* skin()
{
    return settings().skin.get();
}

Skin* common_skin()
{
    return settings().common_skin.get();
}

void release_skins()
{
    SkinSettings& global = settings();
    // Either pointer may be null, when its skin was never created or is already released, so a
    // second call does nothing.
    for (Skin* each : {global.skin.get(), global.common_skin.get()})
        if (each)
            each->clear_image_cache();
    global.skin.reset();
    global.common_skin.reset();
}

} // namespace tavok::lumo
