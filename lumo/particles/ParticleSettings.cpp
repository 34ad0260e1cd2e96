#include "lumo/particles/ParticleSettings.h"

#include "lumo/stream/DataFile.h"
#include "platform/files/FileSearch.h"
#include "tavok/error/ReportThrow.h"
#include "zest/pak/PakAccess.h"

#include <bit>
#include <cmath>
#include <vector>

namespace tavok::lumo
{
namespace
{

// Little-endian fields in file order.
class FieldReader
{
public:
    FieldReader(const uint8_t* bytes, const std::string& file_name) : bytes_(bytes), file_name_(file_name) {}

    uint32_t u32()
    {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | bytes_[at_ + static_cast<std::size_t>(i)];
        at_ += 4;
        return value;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32(const char* field)
    {
        const std::size_t offset = at_;
        const float value = std::bit_cast<float>(u32());
        if (!std::isfinite(value))
            throw_runtime_error(SourceLocation::here(),
                                (file_name_ + ": particle settings field " + field + " at byte " +
                                 std::to_string(offset) + " is not a finite number")
                                    .c_str());
        return value;
    }
    // The flag byte of a 4-byte field; the other 3 bytes are not read.
    bool flag_byte()
    {
        const bool value = bytes_[at_] != 0;
        at_ += 4;
        return value;
    }

private:
    const uint8_t* bytes_;
    const std::string& file_name_;
    std::size_t at_ = 0;
};

// Whether a file opened from the disk is a folder, which opens for reading here but holds nothing.
bool is_folder(const Zest::PakFile& file, const std::string& file_name)
{
    if (file.Entry())
        return false;
    platform::FindData found;
    const std::string path = platform::FindPathIgnoringCase(file_name);
    return !path.empty() && platform::QueryFile(path, found) &&
           (found.attributes & platform::kFileAttributeDirectory) != 0;
}

} // namespace

ParticleSettings parse_particle_settings(const uint8_t* bytes, std::size_t size, const std::string& file_name)
{
    if (size != particle_settings_file_size)
        throw_runtime_error(SourceLocation::here(),
                            (file_name + ": particle settings must be " +
                             std::to_string(particle_settings_file_size) + " bytes, the file has " +
                             (size > particle_settings_file_size ? "more" : std::to_string(size)))
                                .c_str());
    FieldReader in(bytes, file_name);
    ParticleSettings s;
    s.flags = in.u32();
    s.emission = in.i32();
    s.lifetime = in.f32("lifetime");
    s.particle_life_min = in.f32("particle_life_min");
    s.particle_life_max = in.f32("particle_life_max");
    s.direction = in.f32("direction");
    s.spread = in.f32("spread");
    s.relative = in.flag_byte();
    // The file gives speeds and accelerations per second, the simulation steps 0.01 s.
    s.speed_min = in.f32("speed_min") / 100;
    s.speed_max = in.f32("speed_max") / 100;
    s.gravity_min = in.f32("gravity_min") / 100;
    s.gravity_max = in.f32("gravity_max") / 100;
    s.radial_accel_min = in.f32("radial_accel_min") / 100;
    s.radial_accel_max = in.f32("radial_accel_max") / 100;
    s.tangential_accel_min = in.f32("tangential_accel_min") / 100;
    s.tangential_accel_max = in.f32("tangential_accel_max") / 100;
    s.size_start = in.f32("size_start");
    s.size_end = in.f32("size_end");
    s.size_var = in.f32("size_var");
    s.spin_start = in.f32("spin_start");
    s.spin_end = in.f32("spin_end");
    s.spin_var = in.f32("spin_var");
    for (float& channel : s.color_start)
        channel = in.f32("color_start");
    for (float& channel : s.color_end)
        channel = in.f32("color_end");
    s.color_var = in.f32("color_var");
    s.alpha_var = in.f32("alpha_var");
    return s;
}

ParticleSettings load_particle_settings(const std::string& file_name)
{
    Zest::PakFilePtr file = open_data_file(file_name, "rb");
    // A node without "psi" names the data folder alone: no settings, as for a missing file.
    if (file && is_folder(*file, file_name))
        close_data_file(std::move(file));
    if (!file)
        return {};
    // One byte more than the format tells a longer file from a right one.
    std::vector<uint8_t> bytes(particle_settings_file_size + 1);
    const std::size_t got = Zest::PakFRead(bytes.data(), 1, bytes.size(), file.get());
    close_data_file(std::move(file));
    return parse_particle_settings(bytes.data(), got, file_name);
}

} // namespace tavok::lumo
