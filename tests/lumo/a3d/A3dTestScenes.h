/*
 * Builds small animations and carries them through memory for the a3d tests. Scene helpers add
 * vertices, quads and single-colour images; the byte helpers turn whatever a test writes into a
 * string and read an animation back from one. An image that records draws instead of painting them
 * lets a test see what rendering asked for.
 */
#pragma once

#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationFile.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/MemoryImage.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tavok::lumo::a3d::test
{

inline Vertex MakeVertex(float x, float y, float z, float u = 0, float v = 0, uint32_t colour = 0)
{
    Vertex vertex;
    vertex.position = math::Vector3<float>(x, y, z);
    vertex.uv = math::Vector2<float>(u, v);
    vertex.colour = colour;
    return vertex;
}

// A w x h quad with its top-left corner at (x, y) of the screen (y down), at depth z.
inline void AddQuad(Animation& animation, float x, float y, float w, float h, float z,
                    std::shared_ptr<Zest::Image> image = nullptr)
{
    SceneObject& object = animation.objects.emplace_back();
    // Screen y points down and scene y up, hence the minus signs: a 4 by 2 quad at (10, 20) gets
    // corners (10, -20), (14, -20), (14, -22) and (10, -22), with uv running from 0 to 1 the same
    // way round.
    object.static_mesh.vertices = {MakeVertex(x, -y, z, 0, 0), MakeVertex(x + w, -y, z, 1, 0),
                                   MakeVertex(x + w, -y - h, z, 1, 1), MakeVertex(x, -y - h, z, 0, 1)};
    object.static_mesh.indices = {0, 1, 2, 0, 2, 3};
    object.material.image = std::move(image);
}

inline std::shared_ptr<Zest::MemoryImage> SolidImage(uint32_t argb, int w = 4, int h = 4)
{
    auto image = std::make_shared<Zest::MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h, argb);
    image->SetBits(bits.data(), w, h);
    return image;
}

// The bytes of a stream with header, written by the function.
template <typename Write> std::string StreamBytes(Write write)
{
    std::stringbuf buffer(std::ios::out | std::ios::binary);
    io::OStream out(&buffer);
    out.write_header();
    write(out);
    return buffer.str();
}

// Reads the animation record from bytes written by StreamBytes.
inline void ReadBytes(const std::string& bytes, Animation& animation)
{
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    io::IStream in(&buffer);
    // StreamBytes puts a header first, so it has to be consumed before the record.
    in.read_header();
    read_animation(in, animation);
}

// Records the triangle draws that reach an image.
class RecordingImage : public Zest::Image
{
public:
    struct Draw
    {
        Zest::Image* source;
        int triangles;
        Zest::Color color;
        int mode;
        std::vector<Zest::TexturedVertex> first;
    };

    void BltTriangles(Zest::Image* source, const Zest::TexturedTriangle* triangles, int count,
                      const Zest::Rect&, const Zest::Color& color, int drawMode, float, float, bool) override
    {
        // Only the first triangle's three corners are copied, and with a count of 0 the triangle
        // pointer is not touched.
        draws.push_back({source, count, color, drawMode,
                         count > 0 ? std::vector<Zest::TexturedVertex>(triangles[0], triangles[0] + 3)
                                   : std::vector<Zest::TexturedVertex>()});
    }

    std::vector<Draw> draws;
};

} // namespace tavok::lumo::a3d::test
