// Engine::Math::Orientation: where a drawn thing stands and how it is turned
// and scaled.
//
// An orientation holds a position, the unit local x axis (`direction`), the
// unit local y axis (`up`), the axis it looks along (`forward`, up x
// direction) and a scale. Its model matrix puts a local point (x, y, z) at
// position + x * direction * scale.x + y * up * scale.z - z * forward * scale.y,
// so a quad laid out in pixels hangs from the position along direction and
// against up. Besides the general constructor there is the billboard
// constructor, which turns a sprite standing in the world towards a camera,
// and four fixed orientations (sprite quads and tiles, two spare planes, and
// screen pixels with y downwards).
//
// Plain value, allocation-free; made for every drawn sprite. Needs vec4.h,
// mat4.h, and camera.h where the billboard constructor is used.
#pragma once

#include "engine/math/mat4.h"
#include "engine/math/vec4.h"

class Camera;

namespace Engine::Math {

class Orientation {
public:
    Vec4 position;
    Vec4 direction;
    Vec4 forward;
    Vec4 up;
    Vec4 scale;

    // Every field 0.
    constexpr Orientation() { }
    // Copies position and scale; direction and up are normalised over four
    // components, forward = normalise3(up x direction) of the given vectors.
    Orientation(const Vec4& position, const Vec4& direction, const Vec4& up, const Vec4& scale);
    // Billboard at a point, turned towards the camera: upright and facing
    // the camera's position (perspective) or its viewing direction
    // (orthographic, stretched in height by the camera's elevation); a copy
    // of SCREEN for the two flat camera kinds.
    Orientation(const Camera& camera, const Vec4& position);
    virtual ~Orientation() = default;

    Orientation(const Orientation&) = default;
    Orientation& operator=(const Orientation&) = default;

    // Row-major model matrix: translate(position) times the matrix whose
    // columns are direction * scale.x, up * scale.z, -forward * scale.y and
    // (0, 0, 0, 1).
    Mat4 getMatrix() const
    {
        const Vec4 d = direction * scale.x;
        const Vec4 u = up * scale.z;
        const Vec4 r = -forward * scale.y;
        const Vec4& p = position;
        Mat4 result;
        float* m = result.m;
        m[0] = d.x + p.x * d.w;
        m[1] = u.x + p.x * u.w;
        m[2] = r.x + p.x * r.w;
        m[3] = p.x;
        m[4] = d.y + p.y * d.w;
        m[5] = u.y + p.y * u.w;
        m[6] = r.y + p.y * r.w;
        m[7] = p.y;
        m[8] = d.z + p.z * d.w;
        m[9] = u.z + p.z * u.w;
        m[10] = r.z + p.z * r.w;
        m[11] = p.z;
        m[12] = d.w;
        m[13] = u.w;
        m[14] = r.w;
        m[15] = 1.0f;
        return result;
    }

    // Between a (t = 0) and b (t = 1): position linearly, direction and up
    // along the great circle; scale (1, 1, 1, 0).
    static Orientation interpolate(const Orientation& a, const Orientation& b, float t);

    static const Orientation PLANE_XY; // direction +x, up +y, forward -z
    static const Orientation PLANE_XZ; // direction +x, up +z, forward +y
    static const Orientation PLANE_YZ; // direction +y, up +z, forward -x
    static const Orientation SCREEN; // direction +x, up -y, forward +z

private:
    struct Fixed { };
    // Axes taken as they are, at the origin with scale (1, 1, 1, 0); lets the
    // fixed orientations be built at compile time.
    constexpr Orientation(Fixed, const Vec4& direction_, const Vec4& forward_, const Vec4& up_)
        : direction(direction_)
        , forward(forward_)
        , up(up_)
        , scale(1.0f, 1.0f, 1.0f, 0.0f)
    {
    }
};

} // namespace Engine::Math
