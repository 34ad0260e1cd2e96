#pragma once

#include "tavok/math/Dimensions2.h"

#include <string>

namespace Zest
{
class ResourceManager;
} // namespace Zest

namespace tavok::lumo
{

class Skin;

// The file names and the language the application gives before it creates the skins.
void set_skin_file_name(const char* name);
void set_common_skin_file_name(const char* name);
void set_skin_language(const char* language);
const std::string& skin_language();
void set_language_file_name(const char* name);
const std::string& language_file_name();
void set_resources_file_name(const std::string& name);
const std::string& resources_file_name();
void set_screen_size(int width, int height);
math::Dimensions2<int> screen_size();

// Replace the global skins; the group overload loads that resource group at once.
void create_skin(Zest::ResourceManager& resources);
void create_skin(Zest::ResourceManager& resources, const std::string& group);
void create_common_skin(Zest::ResourceManager& resources);
// The global skins; null before their creation and after release.
Skin* skin();
Skin* common_skin();
// Clears both image caches and drops both skins (at exit, before the images go).
void release_skins();

} // namespace tavok::lumo
