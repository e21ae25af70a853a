/*
 * Tests VertexBuffer on a live GL context. Vertices gathered with addVertex, addImage or
 * addTexture go to a pending list, finalize uploads them into one GL buffer, and clear deletes
 * that buffer. bufferSize reads the stored size back from GL; each vertex takes 64 bytes there.
 */
#include "engine/render/vertexbuffer.h"

#include "engine/math/orientation.h"
#include "support/glfixture.h"
#include "support/logcapture.h"

using Engine::Math::Orientation;
using Engine::Render::Vertex;
using Engine::Render::VertexBuffer;

namespace {

class VertexBufferTest : public GLTest {
protected:
    // Leaves vbo bound to GL_ARRAY_BUFFER, which the later glGetBufferSubData read relies on.
    static GLint bufferSize(GLuint vbo)
    {
        GLint size = -1;
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        return size;
    }
};

Vertex at(float x)
{
    Vertex v;
    v.position = Vec4(x, 0, 0, 0);
    return v;
}

} // namespace

TEST_F(VertexBufferTest, FinalizeUploadsWhatIsPendingAndReplacesTheLastUpload)
{
    VertexBuffer buffer;
    LogCapture cap(15);
    // finalize with nothing pending and nothing uploaded fails and logs an error.
    EXPECT_FALSE(buffer.finalize());
    EXPECT_TRUE(cap.has("ERR: VertexBuffer.finalize: Nie wgrano wierzcholkow"));

    for (int i = 0; i < 4; ++i)
        buffer.addVertex(at(static_cast<float>(i)));
    EXPECT_EQ(4u, buffer.getCount());
    ASSERT_TRUE(buffer.finalize());
    EXPECT_NE(0u, buffer.getId());
    EXPECT_EQ(4 * 64, bufferSize(buffer.getId()));
    EXPECT_TRUE(buffer.getPending().empty());
    EXPECT_EQ(4u, buffer.getCount());
    EXPECT_TRUE(buffer.finalize()); // already uploaded

    // A second upload takes the place of the first.
    buffer.addVertex(at(7));
    buffer.addVertex(at(8));
    // getCount already reports the new pending count, 2, rather than 4 plus 2.
    EXPECT_EQ(2u, buffer.getCount());
    const GLuint id = buffer.getId();
    ASSERT_TRUE(buffer.finalize());
    EXPECT_EQ(id, buffer.getId());
    EXPECT_EQ(2 * 64, bufferSize(id));
    float x = 0;
    // Offset 64 is position.x of the second vertex, the one made by at(8).
    glGetBufferSubData(GL_ARRAY_BUFFER, 64, sizeof x, &x);
    EXPECT_EQ(8.0f, x);

    // Clearing deletes the GL buffer; the count of the last upload stays.
    buffer.clear();
    EXPECT_EQ(0u, buffer.getId());
    EXPECT_FALSE(glIsBuffer(id));
    EXPECT_EQ(2u, buffer.getCount());
    // The count goes back to zero after resetCount.
    buffer.resetCount();
    EXPECT_EQ(0u, buffer.getCount());
}

TEST_F(VertexBufferTest, InitUploadsAnArrayWithoutTouchingThePendingList)
{
    const Vertex vertices[3] = { at(1), at(2), at(3) };
    VertexBuffer buffer;
    buffer.addVertex(at(9));
    ASSERT_TRUE(buffer.init(vertices, 3));
    EXPECT_EQ(3 * 64, bufferSize(buffer.getId()));
    EXPECT_EQ(1u, buffer.getPending().size());
    // clear deletes the GL buffer that init made.
    buffer.clear();
}

TEST_F(VertexBufferTest, AQuadOfATextureRectangleHangsFromThePosition)
{
    Engine::Render::TexturePtr texture = makeTexture(64, 32, std::vector<Rgba>(64 * 32));
    Orientation place = Orientation::PLANE_XY;
    place.position = Vec4(10, 0, 0, 0);
    place.scale = Vec4(5, 5, 5, 0); // not used
    VertexBuffer buffer;
    // Rectangle 16,0,16,32 of a 64x32 texture. The quad spans 16 units right of x=10 and 32 down;
    // u runs from 16/64=0.25 to 32/64=0.5, and v from 0 to 1.
    ASSERT_TRUE(buffer.addImage(place, texture, 16, 0, 16, 32));
    const std::vector<Vertex>& quad = buffer.getPending();
    ASSERT_EQ(4u, quad.size());
    const Vec4 positions[4] = { { 10, 0, 0, 0 }, { 26, 0, 0, 0 }, { 26, -32, 0, 0 }, { 10, -32, 0, 0 } };
    const Vec4 uvs[4] = { { 0.25f, 0, 0, 0 }, { 0.5f, 0, 0, 0 }, { 0.5f, 1, 0, 0 }, { 0.25f, 1, 0, 0 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(positions[i], quad[i].position) << i;
        EXPECT_EQ(uvs[i], quad[i].uv) << i;
        EXPECT_EQ(Vec4(), quad[i].normal) << i;
        EXPECT_EQ(Vec4(), quad[i].tangent) << i;
    }

    ASSERT_TRUE(buffer.addTexture(Orientation::PLANE_XY, texture));
    // The whole-texture quad follows the first four vertices. Its third vertex, index 6, is the
    // far corner at 64 by -32, with uv 1,1.
    EXPECT_EQ(Vec4(64, -32, 0, 0), buffer.getPending()[6].position);
    EXPECT_EQ(Vec4(1, 1, 0, 0), buffer.getPending()[6].uv);
}
