/*
 * Evaluates the tracks at a local time, builds one texture matrix from them and hands it to the
 * material. update goes through compute_matrix, which reads each track by value_at; read ends with
 * update_range, which sets the controller's span from the tracks.
 */
#include "lumo/a3d/TextureTransformationController.h"

#include "lumo/a3d/Material.h"
#include "tavok/io/ValueOperators.h"

#include <algorithm>
#include <cmath>

namespace tavok::lumo::a3d
{

template <typename Track> void BasicTextureTransformationController<Track>::write(io::OStream& out) const
{
    g::Controller::write(out);
    for (const Track& track : tracks_)
        track.write(out);
    for (const float value : defaults_)
        out << value;
}

template <typename Track> void BasicTextureTransformationController<Track>::read(io::IStream& in)
{
    g::Controller::read(in);
    for (Track& track : tracks_)
        track.read(in);
    for (float& value : defaults_)
        in >> value;
    // Comes last, as it needs the tracks read above.
    update_range();
}

template <typename Track> void BasicTextureTransformationController<Track>::update(float clock)
{
    if (!enabled())
        return;
    matrix_ = compute_matrix(local_time(clock));
    if (auto* material = dynamic_cast<Material*>(target()))
        material->set_texture_matrix(matrix_);
}

// A default counts only while its track has no keys; a single key already overrides it.
template <typename Track>
float BasicTextureTransformationController<Track>::value_at(TrackId id, float time) const
{
    const Track& track = tracks_[id];
    return track.keys().empty() ? defaults_[id] : track.value(time);
}

template <typename Track>
math::Matrix4<float> BasicTextureTransformationController<Track>::compute_matrix(float time) const
{
    math::Matrix4<float> r(math::identity);
    // The shift stands in the third row, and the extra -0.5 brings the texture's centre to the
    // origin for the turn and the scale. With an offset of 0.25 alone, -0.25 - 0.5 + 0.5 leaves
    // -0.25.
    r.set_m20(-value_at(offset_u, time) - 0.5f);
    r.set_m21(-value_at(offset_v, time) - 0.5f);
    if (const float angle = value_at(rotation, time); angle != 0)
    {
        // R x Rz(-angle), Rz(a) with rows (cos a, sin a), (-sin a, cos a).
        const float c = std::cos(-angle);
        const float s = std::sin(-angle);
        math::Matrix3<float> turn;
        // A quarter turn (angle pi/2) has c near 0 and s = -1, which makes the rows (0, -1, 0) and
        // (1, 0, 0).
        turn.set(c, s, 0, -s, c, 0, 0, 0, 1);
        r.rotate(turn);
    }
    const float su = value_at(scale_u, time);
    const float sv = value_at(scale_v, time);
    if (su != 1 || sv != 1)
        r.scale(math::Vector4(su, sv, 1, 1));
    r.set_m20(r.m20() + 0.5f);
    r.set_m21(r.m21() + 0.5f);
    return r;
}

template <typename Track> void BasicTextureTransformationController<Track>::update_range()
{
    // Starting values for min and max: the start never exceeds 100000 and the end never falls
    // below 0. Tracks without keys take part with their own times.
    range_start_ = 100000.0f;
    range_end_ = 0;
    for (const Track& track : tracks_)
    {
        range_start_ = std::min(range_start_, track.first_time());
        range_end_ = std::max(range_end_, track.last_time());
    }
    set_start(range_start_);
    set_end(range_end_);
}

template <typename Track> bool BasicTextureTransformationController<Track>::is_identity() const
{
    const bool keyless =
        std::all_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.keys().empty(); });
    return keyless && defaults_ == std::array<float, track_count>{0, 0, 1, 1, 0};
}

// The member definitions stand in this source file, so another track type needs its own line here
// to link.
template class BasicTextureTransformationController<g::LinearInterpolator<g::LinearKey<float>>>;
template class BasicTextureTransformationController<g::DiscreteInterpolator<g::DiscreteKey<float>>>;

} // namespace tavok::lumo::a3d
