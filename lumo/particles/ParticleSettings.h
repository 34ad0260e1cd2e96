#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Zest
{
class Image;
}

namespace tavok::lumo
{

// The settings of one particle effect. The file's 128 bytes are read field by field into the
// plain fields; the image is set by the code that builds the effect, never read from a file.
// Speeds and accelerations are per simulation step of 0.01 s.
struct ParticleSettings
{
    // Bit 17 set: normal alpha blending; clear: additive.
    static constexpr uint32_t normal_blend_bit = 1u << 17;

    uint32_t flags = 0;
    Zest::Image* image = nullptr; // not owned
    int32_t emission = 0;         // particles per second
    float lifetime = 0;           // seconds; -1 endless
    float particle_life_min = 0;
    float particle_life_max = 0;
    float direction = 0; // radians
    float spread = 0;    // radians, the whole cone
    bool relative = false;
    float speed_min = 0;
    float speed_max = 0;
    float gravity_min = 0;
    float gravity_max = 0;
    float radial_accel_min = 0;
    float radial_accel_max = 0;
    float tangential_accel_min = 0;
    float tangential_accel_max = 0;
    float size_start = 0;
    float size_end = 0;
    float size_var = 0;
    float spin_start = 0;
    float spin_end = 0;
    float spin_var = 0;
    std::array<float, 4> color_start{}; // red, green, blue, alpha, 0 to 1
    std::array<float, 4> color_end{};
    float color_var = 0;
    float alpha_var = 0;
};

// The size of a particle settings file.
inline constexpr std::size_t particle_settings_file_size = 128;

// Reads the 128-byte settings file (through the pak file system or from the disk) and turns its
// per-second speeds into per-step ones. A file that cannot be opened, and a folder, give zero
// settings (no emission); a file of another size or with a number that is not finite throws a runtime error
// naming the file and the fault.
ParticleSettings load_particle_settings(const std::string& file_name);
// The same from the file's bytes; the name is only for the error.
ParticleSettings parse_particle_settings(const uint8_t* bytes, std::size_t size,
                                         const std::string& file_name);

} // namespace tavok::lumo
