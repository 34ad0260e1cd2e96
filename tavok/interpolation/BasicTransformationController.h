#pragma once

#include "tavok/interpolation/Controller.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/math/Matrix4.h"
#include "tavok/math/Quaternion.h"
#include "tavok/math/Vector3.h"
#include "tavok/math/Vector4.h"
#include "tavok/object/Ptr.h"

#include <algorithm>

namespace tavok::g
{

// What the linear and the discrete transformation controllers share: three optional tracks
// (position, rotation, scale) with defaults, a base matrix and its inverse, and the matrix of
// the last update. Derived supplies compute_matrix and the record's marker.
template <typename Derived, typename VectorTrack, typename RotationTrack>
class BasicTransformationController : public Controller
{
public:
    using Vector3 = math::Vector3<float>;
    using Quaternion = math::Quaternion<float>;
    using Matrix4 = math::Matrix4<float>;

    BasicTransformationController() = default;
    // Shares the tracks; copies the defaults, the key range and both matrices.
    BasicTransformationController(const BasicTransformationController& other)
        : Controller(other), position_(other.position_), rotation_(other.rotation_), scale_(other.scale_),
          default_position_(other.default_position_), default_rotation_(other.default_rotation_),
          default_scale_(other.default_scale_), range_first_(other.range_first_),
          range_last_(other.range_last_), current_matrix_(other.current_matrix_),
          base_matrix_(other.base_matrix_), inverse_base_matrix_(other.base_matrix_.inverse())
    {
    }

    // The matrix at the controller's time for the clock; nothing when disabled.
    void update(float clock) override
    {
        if (!enabled())
            return;
        static_cast<Derived*>(this)->compute_matrix(current_matrix_, local_time(clock));
    }

    // Sets the window to span the keys of the tracks present.
    void update_key_range()
    {
        float first = 100000;
        float last = 0;
        const auto widen = [&](const auto& track)
        {
            if (track)
            {
                first = std::min(first, track->first_time());
                last = std::max(last, track->last_time());
            }
        };
        widen(position_);
        widen(rotation_);
        widen(scale_);
        set_start(first);
        set_end(last);
        range_first_ = first;
        range_last_ = last;
    }

    const Ptr<VectorTrack>& position_interpolator() const { return position_; }
    const Ptr<RotationTrack>& rotation_interpolator() const { return rotation_; }
    const Ptr<VectorTrack>& scale_interpolator() const { return scale_; }
    void set_interpolators(const Ptr<VectorTrack>& position, const Ptr<RotationTrack>& rotation,
                           const Ptr<VectorTrack>& scale)
    {
        position_ = position;
        rotation_ = rotation;
        scale_ = scale;
    }
    void set_defaults(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
    {
        default_position_ = position;
        default_rotation_ = rotation;
        default_scale_ = scale;
    }
    void set_base_matrix(const Matrix4& base)
    {
        base_matrix_ = base;
        inverse_base_matrix_ = base.inverse();
    }

    const Matrix4& current_matrix() const { return current_matrix_; }
    const Matrix4& base_matrix() const { return base_matrix_; }
    const Matrix4& inverse_base_matrix() const { return inverse_base_matrix_; }
    float range_first() const { return range_first_; }
    float range_last() const { return range_last_; }

protected:
    // inverse(base) x scale x rotation x translation, from the tracks at the time or the
    // defaults; a rotation from a track is normalised, the default one is taken as it is.
    void compose(Matrix4& out, float time) const
    {
        const Vector3 p = position_ ? position_->value(time) : default_position_;
        Quaternion q = default_rotation_;
        if (rotation_)
        {
            q = rotation_->value(time);
            q.normalize();
        }
        const Vector3 s = scale_ ? scale_->value(time) : default_scale_;
        out.set_identity();
        out.multiply(inverse_base_matrix_);
        out.scale(math::Vector4(s.x(), s.y(), s.z(), 1));
        out.rotate(q.conjugate().to_matrix3());
        out.translate(p);
    }

    // The record after the controller's own and the marker: the tracks, the defaults and the
    // base matrix.
    void write_tracks(io::OStream& out) const
    {
        out << position_ << rotation_ << scale_ << default_position_ << default_rotation_ << default_scale_
            << base_matrix_;
    }
    void read_tracks(io::IStream& in) { in >> position_ >> rotation_ >> scale_; }
    // Called after read_tracks (and whatever the record holds between).
    void read_defaults(io::IStream& in)
    {
        in >> default_position_ >> default_rotation_ >> default_scale_ >> base_matrix_;
        inverse_base_matrix_ = base_matrix_.inverse();
        update_key_range();
    }

private:
    Ptr<VectorTrack> position_;
    Ptr<RotationTrack> rotation_;
    Ptr<VectorTrack> scale_;
    Vector3 default_position_{0, 0, 0};
    Quaternion default_rotation_{0, 0, 0, 1};
    Vector3 default_scale_{1, 1, 1};
    float range_first_ = 0;
    float range_last_ = 1;
    Matrix4 current_matrix_{math::identity};
    Matrix4 base_matrix_{math::identity};
    Matrix4 inverse_base_matrix_{math::identity};
};

} // namespace tavok::g
