// The transformation controllers' records and the factories that re-create them from streams.
#include "tavok/interpolation/DiscreteTransformationController.h"
#include "tavok/interpolation/GiveBack.h"
#include "tavok/interpolation/TransformationController.h"
#include "tavok/object/Factory.h"

namespace tavok::g
{
namespace
{
constexpr int32_t marker_without_discrete_tracks = -256;
constexpr int32_t marker_with_discrete_tracks = -255;

const Factory<TransformationController> transformation_factory("class tavok::g::TransformationController");
const Factory<DiscreteTransformationController>
    discrete_transformation_factory("class tavok::g::DiscreteTransformationController");
} // namespace

void TransformationController::write(io::OStream& out) const
{
    Controller::write(out);
    out << marker;
    write_tracks(out);
}

void TransformationController::read(io::IStream& in)
{
    Controller::read(in);
    int32_t form = 0;
    in >> form;
    // A value that matches none of the three markers is already the first four bytes of the
    // tracks, so it goes back and the record is read as the form without discrete tracks.
    if (form != marker && form != marker_with_discrete_tracks && form != marker_without_discrete_tracks)
    {
        give_back(in, sizeof form);
        form = marker_without_discrete_tracks;
    }
    read_tracks(in);
    if (form == marker_with_discrete_tracks)
    {
        // These tracks sit between the linear tracks and the defaults, which is why the two are
        // read in separate calls. They are read only to bring the stream to the defaults, and are
        // released at the end of this block.
        Ptr<DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>> position;
        Ptr<DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>> rotation;
        Ptr<DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>> scale;
        in >> position >> rotation >> scale;
    }
    read_defaults(in);
}

void DiscreteTransformationController::write(io::OStream& out) const
{
    Controller::write(out);
    // Four zero bytes stand where the blended controller has its marker; read consumes them
    // without checking their value.
    out << int32_t{0};
    write_tracks(out);
}

void DiscreteTransformationController::read(io::IStream& in)
{
    Controller::read(in);
    int32_t unused = 0;
    in >> unused;
    read_tracks(in);
    read_defaults(in);
}

} // namespace tavok::g
