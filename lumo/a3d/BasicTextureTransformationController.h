#pragma once

#include "tavok/interpolation/Controller.h"
#include "tavok/math/Matrix4.h"

#include <array>

namespace tavok::lumo::a3d
{

// What the linear and the discrete texture transformation controllers share: five tracks
// (offset u and v, scale u and v, rotation in radians) with a default each, and the texture
// matrix they make. Track is an interpolator of float keys.
template <typename Track> class BasicTextureTransformationController : public g::Controller
{
public:
    enum TrackId
    {
        offset_u,
        offset_v,
        scale_u,
        scale_v,
        rotation
    };
    static constexpr int track_count = 5;

    void write(io::OStream& out) const override;
    // After reading, the controller spans the keys of all tracks.
    void read(io::IStream& in) override;

    // Sets the controlled material's texture matrix; nothing when disabled.
    void update(float clock) override;

    // The texture matrix at a local time: shift by the negated offsets, then rotation and
    // scale about the texture's centre.
    math::Matrix4<float> compute_matrix(float time) const;
    void update_range();
    // No keys and the defaults 0, 0, 1, 1, 0.
    bool is_identity() const;

    Track& track(TrackId id) { return tracks_[id]; }
    const Track& track(TrackId id) const { return tracks_[id]; }
    float default_value(TrackId id) const { return defaults_[id]; }
    void set_default_value(TrackId id, float value) { defaults_[id] = value; }
    float range_start() const { return range_start_; }
    float range_end() const { return range_end_; }
    const math::Matrix4<float>& matrix() const { return matrix_; }

private:
    float value_at(TrackId id, float time) const;

    std::array<Track, track_count> tracks_;
    std::array<float, track_count> defaults_{0, 0, 1, 1, 0};
    float range_start_ = 0;
    float range_end_ = 1;
    math::Matrix4<float> matrix_{math::identity};
};

} // namespace tavok::lumo::a3d
