/*
 * Turns a path into a ready animation: it reads the records first and then has the textures loaded
 * from the same folder, since the materials read from the file name them. Stream failures are
 * rethrown with the path in front, and the logging variant turns them into an empty pointer.
 */
#include "lumo/a3d/AnimationLoader.h"

#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationFile.h"
#include "lumo/a3d/AnimationLog.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/stream/DataFile.h"
#include "lumo/stream/PakIFStream.h"
#include "tavok/io/Failure.h"

#include <ostream>

namespace tavok::lumo::a3d
{

bool file_exists(const std::string& path)
{
    return data_file_exists(path);
}

std::shared_ptr<Animation> load_animation(const std::string& path, int error_mode)
{
    if (!file_exists(path))
        return {};
    const size_t slash = path.find_last_of("\\/");
    // For "fx/fire.a3d" the folder is "fx", passed on below as "fx/"; a bare file name gives an
    // empty folder and no slash.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    auto animation = std::make_shared<Animation>();
    // Opening reads the stream header, which may fail as the body may: both name the file.
    try
    {
        PakIFStream in(path);
        if (!in.is_open())
            return {};
        read_animation(in, *animation);
    }
    catch (const io::Failure& failure)
    {
        // Named once, first: the stream's own words may name it after them as " ('path')".
        std::string what = failure.what();
        const std::string named = " ('" + path + "')";
        for (std::size_t at = what.find(named); at != std::string::npos; at = what.find(named))
            what.erase(at, named.size());
        throw io::Failure((what.rfind(path, 0) == 0 ? what : path + ": " + what).c_str());
    }
    animation->load_textures(skin(), folder.empty() ? folder : folder + "/", error_mode);
    return animation;
}

// Only a damaged file is logged; a missing one gives an empty pointer silently.
std::shared_ptr<Animation> load_animation_or_log(const std::string& path, int error_mode)
{
    try
    {
        return load_animation(path, error_mode);
    }
    catch (const io::Failure& failure)
    {
        log_line(animation_log, failure.what()) << std::endl;
        return {};
    }
}

} // namespace tavok::lumo::a3d
