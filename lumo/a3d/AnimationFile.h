#pragma once

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo::a3d
{

class Animation;
class Material;
class MeshMorph;
struct SceneObject;
struct StaticMesh;
struct Vertex;

// The ".a3d" records. Writers write the newest version of each record; readers take the older
// ones too. A reader fails the stream, naming the fault, on an index or a frame number outside
// its table.
io::OStream& write_animation(io::OStream& out, const Animation& animation);
// Reads into an animation fresh from its constructor; its chunks are built anew afterwards.
io::IStream& read_animation(io::IStream& in, Animation& animation);

io::OStream& operator<<(io::OStream& out, const SceneObject& object);
io::IStream& operator>>(io::IStream& in, SceneObject& object);
io::OStream& operator<<(io::OStream& out, const StaticMesh& mesh);
io::IStream& operator>>(io::IStream& in, StaticMesh& mesh);
io::OStream& operator<<(io::OStream& out, const MeshMorph& morph);
io::IStream& operator>>(io::IStream& in, MeshMorph& morph);
io::OStream& operator<<(io::OStream& out, const Vertex& vertex);
io::IStream& operator>>(io::IStream& in, Vertex& vertex);
io::OStream& operator<<(io::OStream& out, const Material& material);
io::IStream& operator>>(io::IStream& in, Material& material);

} // namespace tavok::lumo::a3d
