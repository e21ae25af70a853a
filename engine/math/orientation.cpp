#include "engine/math/orientation.h"

#include "engine/math/camera.h"

#include <cmath>

namespace Engine::Math {

// Built at compile time, so other static initialisers may use them.
const Orientation Orientation::PLANE_XY(Fixed {}, Vec4(1, 0, 0, 0), Vec4(0, 0, -1, 0), Vec4(0, 1, 0, 0));
const Orientation Orientation::PLANE_XZ(Fixed {}, Vec4(1, 0, 0, 0), Vec4(0, 1, 0, 0), Vec4(0, 0, 1, 0));
const Orientation Orientation::PLANE_YZ(Fixed {}, Vec4(0, 1, 0, 0), Vec4(-1, 0, 0, 0), Vec4(0, 0, 1, 0));
const Orientation Orientation::SCREEN(Fixed {}, Vec4(1, 0, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, -1, 0, 0));

namespace {

// Height scale of an orthographic billboard: below this elevation cosine the
// camera looks almost straight down and the sprite collapses to nothing.
constexpr float kMinElevationCosine = 0.1f;

// The unit horizontal direction (x, y) a camera looks along. A camera looking
// exactly up or down has none; its up axis then points where its forward
// axis leaned just before, and +y is the last resort. Returns the length of
// forward's own horizontal part in *horizontal.
void horizontalFacing(const Orientation& camera, float* ax, float* ay, float* horizontal)
{
    const float gx = camera.forward.x;
    const float gy = camera.forward.y;
    const float m = std::sqrt(gx * gx + gy * gy);
    *horizontal = m;
    if (m > 0.0f) {
        *ax = gx / m;
        *ay = gy / m;
        return;
    }
    const float ux = camera.up.x;
    const float uy = camera.up.y;
    const float n = std::sqrt(ux * ux + uy * uy);
    if (n > 0.0f) {
        *ax = ux / n;
        *ay = uy / n;
        return;
    }
    *ax = 0.0f;
    *ay = 1.0f;
}

// Great-circle step from a towards b, the two taken as unit vectors over four
// components. Equal axes give a itself (no perpendicular part).
Vec4 slerp(const Vec4& a, const Vec4& b, float t)
{
    float k = Vec4::dot4(a, b);
    // Rounding can push the cosine of two unit vectors just past 1.
    if (k > 1.0f)
        k = 1.0f;
    else if (k < -1.0f)
        k = -1.0f;
    const float theta = std::acos(k);
    const Vec4 q = Vec4::normalise4(b - a * k);
    return q * std::sin(theta * t) + a * std::cos(theta * t);
}

} // namespace

Orientation::Orientation(const Vec4& position_, const Vec4& direction_, const Vec4& up_, const Vec4& scale_)
    : position(position_)
    , direction(Vec4::normalise4(direction_))
    , forward(Vec4::normalise3(Vec4::cross(up_, direction_)))
    , up(Vec4::normalise4(up_))
    , scale(scale_)
{
}

Orientation::Orientation(const Camera& camera, const Vec4& p)
{
    const Orientation& eye = camera.orientation;
    switch (camera.projectionType) {
    case Camera::PERSPECTIVE: {
        const float dx = p.x - eye.position.x;
        const float dy = p.y - eye.position.y;
        const float r = std::sqrt(dx * dx + dy * dy);
        float ux, uy;
        if (r > 0.0f) {
            ux = dx / r;
            uy = dy / r;
        } else {
            // Straight above or below the camera: face along the view.
            float unused;
            horizontalFacing(eye, &ux, &uy, &unused);
        }
        position = p;
        direction = Vec4::normalise4(Vec4(uy, -ux, 0, 0));
        forward = Vec4::normalise3(Vec4(ux, uy, 0, 0));
        up = Vec4(0, 0, 1, 0);
        scale = Vec4(1, 1, 1, 0);
        return;
    }
    case Camera::ORTHOGRAPHIC: {
        float ax, ay, m;
        horizontalFacing(eye, &ax, &ay, &m);
        // The cosine of the camera's elevation; 0 for a vertical camera.
        const float c = Vec4::dot4(eye.forward, Vec4(ax, ay, 0, 0));
        const float s = (c > -kMinElevationCosine && c < kMinElevationCosine) ? 0.0f : 1.0f / c;
        position = p;
        direction = Vec4::normalise4(Vec4(ay, -ax, 0, 0));
        forward = Vec4::normalise3(Vec4(ax, ay, 0, 0));
        up = Vec4(0, 0, 1, 0);
        scale = Vec4(1, 1, s, 0);
        return;
    }
    default:
        *this = SCREEN;
        return;
    }
}

Orientation Orientation::interpolate(const Orientation& a, const Orientation& b, float t)
{
    const Vec4 vd = slerp(a.direction, b.direction, t);
    const Vec4 vu = slerp(a.up, b.up, t);
    Orientation result;
    result.position = a.position + (b.position - a.position) * t;
    result.direction = Vec4::normalise4(vd);
    result.forward = Vec4::normalise3(Vec4::cross(vu, vd));
    result.up = Vec4::normalise4(vu);
    result.scale = Vec4(1, 1, 1, 0);
    return result;
}

} // namespace Engine::Math
