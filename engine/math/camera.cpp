/*
 * Builds the camera's projection and view matrices and maps between world points and window
 * pixels. Each set* method stores the projection kind and its parameters, resets zoom to 1 and
 * rebuilds projectionMatrix immediately. orbit and lookAt change only the orientation; updateView
 * rebuilds viewMatrix from orientation and zoom and clears viewDirty. project rebuilds the view
 * only while viewDirty is set, and orbit and lookAt do not set it.
 */
#include "engine/math/camera.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979323846f;

// 1 / v, or 0 when v is 0: a camera of zero size, zoom or depth range
// collapses its terms to 0 rather than to infinities.
inline float inverse(float v) { return v != 0.0f ? 1.0f / v : 0.0f; }

// Half the height of the perspective view at unit distance.
inline float halfViewSlope(float fov) { return std::tan(fov / 360.0f * kPi); }

} // namespace

// fov is the full vertical angle in degrees; halfViewSlope halves it, so 90 gives tan(45°) = 1.
bool Camera::setPerspective(float width_, float height_, float near_, float far_, float fov_)
{
    projectionType = PERSPECTIVE;
    zoom = 1.0f;
    width = width_;
    height = height_;
    near = near_;
    far = far_;
    fov = fov_;
    updateProjection();
    return true;
}

bool Camera::setOrthographic(float width_, float height_, float near_, float far_)
{
    projectionType = ORTHOGRAPHIC;
    fov = 0.0f;
    zoom = 1.0f;
    width = width_;
    height = height_;
    near = near_;
    far = far_;
    updateProjection();
    return true;
}

// near -1 and far 1 give a depth term of -2 / 2 = -1 and a depth offset of 0.
bool Camera::setScreen(float width_, float height_)
{
    projectionType = SCREEN;
    fov = 0.0f;
    near = -1.0f;
    far = 1.0f;
    zoom = 1.0f;
    width = width_;
    height = height_;
    updateProjection();
    return true;
}

// IDENTITY has no case in updateProjection, so the default branch stores the identity matrix.
bool Camera::setIdentity()
{
    projectionType = IDENTITY;
    fov = 0.0f;
    near = -1.0f;
    far = 1.0f;
    width = 2.0f;
    height = 2.0f;
    zoom = 1.0f;
    updateProjection();
    return true;
}

void Camera::updateProjection()
{
    const float n = near;
    const float f = far;
    const float depth = inverse(f - n);
    Mat4 p;
    switch (projectionType) {
    case PERSPECTIVE: {
        const float t = halfViewSlope(fov);
        // Example: 800 by 600 with fov 90: t = 1, so x scales by 1 / (1 * 800 / 600) = 0.75 and y
        // by 1 / 1 = 1.
        p.at(0, 0) = inverse(t * width * inverse(height));
        p.at(1, 1) = inverse(t);
        p.at(2, 2) = -(n + f) * depth;
        p.at(2, 3) = -2.0f * f * n * depth;
        // Row 3 sets the output w to -z, so points in front of the camera have negative view-space
        // z.
        p.at(3, 2) = -1.0f;
        break;
    }
    case ORTHOGRAPHIC:
        p.at(0, 0) = 2.0f * inverse(width);
        p.at(1, 1) = 2.0f * inverse(height);
        p.at(2, 2) = -2.0f * depth;
        p.at(2, 3) = -(f + n) * depth;
        p.at(3, 3) = 1.0f;
        break;
    case SCREEN:
        // Maps pixel x 0..width to -1..1 and y 0..height to 1..-1, so pixel (0, 0) is the top-left
        // corner; x = width gives 2 - 1 = 1.
        p.at(0, 0) = 2.0f * inverse(width);
        p.at(0, 3) = -1.0f;
        p.at(1, 1) = -2.0f * inverse(height);
        p.at(1, 3) = 1.0f;
        p.at(2, 2) = -2.0f * depth;
        p.at(2, 3) = -(f + n) * depth;
        p.at(3, 3) = 1.0f;
        break;
    default:
        p = Mat4::identity();
        break;
    }
    projectionMatrix = p;
}

// Rows are the direction, up and negated forward axes scaled by zoom, with translation axis.w -
// axis·position. The camera position therefore maps to zoom times the axes' w components, which is
// the origin when those are 0.
void Camera::updateView()
{
    viewDirty = false;
    if (projectionType == SCREEN || projectionType == IDENTITY) {
        viewMatrix = Mat4::identity();
        return;
    }
    const float z = zoom;
    const Vec4& p = orientation.position;
    const Vec4& d = orientation.direction;
    const Vec4& u = orientation.up;
    const Vec4& g = orientation.forward;
    Mat4 v;
    v.at(0, 0) = z * d.x;
    v.at(0, 1) = z * d.y;
    v.at(0, 2) = z * d.z;
    v.at(0, 3) = z * (d.w - Vec4::dot3(d, p));
    v.at(1, 0) = z * u.x;
    v.at(1, 1) = z * u.y;
    v.at(1, 2) = z * u.z;
    v.at(1, 3) = z * (u.w - Vec4::dot3(u, p));
    v.at(2, 0) = -z * g.x;
    v.at(2, 1) = -z * g.y;
    v.at(2, 2) = -z * g.z;
    v.at(2, 3) = -z * (g.w - Vec4::dot3(g, p));
    v.at(3, 3) = 1.0f;
    viewMatrix = v;
}

// Yaw and pitch are in degrees and negated before use. Example: yaw 0, pitch 0 gives forward (0,
// 1, 0), right (1, 0, 0), up (0, 0, 1), direction (1, 0, 0), and puts the camera distance units
// behind target along y.
void Camera::orbit(const Vec4& target, float yaw, float pitch, float distance)
{
    const float theta = -yaw / 180.0f * kPi;
    const float phi = -pitch / 180.0f * kPi;
    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);
    const float sinPhi = std::sin(phi);
    const float cosPhi = std::cos(phi);

    Engine::Math::Orientation& o = orientation;
    o.forward = Vec4::normalise4(Vec4(cosPhi * sinTheta, cosTheta * cosPhi, sinPhi, 0.0f));
    // The right axis stays horizontal, so up never leans sideways.
    const Vec4 right(cosTheta, -sinTheta, 0.0f, 0.0f);
    o.up = Vec4::normalise3(Vec4::cross(right, o.forward));
    o.direction = Vec4::normalise3(Vec4::cross(o.forward, o.up));
    o.position = target - o.forward * distance;
}

// up is recomputed from direction and forward at the end, so an up that only roughly matches the
// view still yields three mutually perpendicular axes.
void Camera::lookAt(const Vec4& target, const Vec4& eye, const Vec4& up)
{
    Engine::Math::Orientation& o = orientation;
    o.position = eye;
    o.up = Vec4::normalise4(up);
    o.forward = Vec4::normalise4(target - eye);
    o.direction = Vec4::normalise3(Vec4::cross(o.forward, o.up));
    o.up = Vec4::normalise3(Vec4::cross(o.direction, o.forward));
}

// Pixel y counts down from the top edge; origin and ray may each be null, and only the non-null
// ones are written.
void Camera::unproject(int x, int y, Vec4* origin, Vec4* ray) const
{
    const Engine::Math::Orientation& o = orientation;
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    const float invZoom = inverse(zoom);
    Vec4 start, along;
    if (projectionType == PERSPECTIVE) {
        // Offsets of the pixel's line of sight at unit distance in front of
        // the camera. The view matrix scales the whole scene about the
        // camera, which leaves the line of sight as it is but brings the
        // near plane to near / zoom world units from the camera.
        const float t = halfViewSlope(fov);
        // Example: fov 90, 800 by 600, pixel (800, 300): h = (1 - 0.5) * 2 * 1 * 1.333 = 1.333 and
        // v = 0, so the line of sight is forward + 1.333 * direction.
        const float h = (px * inverse(width) - 0.5f) * 2.0f * t * (width * inverse(height));
        const float v = t * (0.5f - py * inverse(height)) * 2.0f;
        const Vec4 sight = o.forward + o.direction * h + o.up * v;
        start = o.position + sight * (near * invZoom);
        along = Vec4::normalise4(sight);
    } else {
        // Orthographic pixels are offsets from the window centre in pixel units, divided by zoom:
        // in an 800-wide window, pixel x 400 gives h = 0.
        const float h = px - width * 0.5f;
        const float v = height * 0.5f - py;
        start = o.position - o.forward * near + o.direction * (h * invZoom) + o.up * (v * invZoom);
        along = o.forward;
    }
    if (origin)
        *origin = start;
    if (ray)
        *ray = along;
}

// Returns y measured up from the bottom edge, unlike the top-down pixel y that unproject takes. A
// point whose projected w is 0 gets invW 0 and lands at the centre of the window.
Vec4 Camera::project(const Vec4& point)
{
    if (viewDirty)
        updateView();
    // The product the shaders form: the point with its homogeneous 1.
    const Vec4 e = viewMatrix * Vec4(point.x, point.y, point.z, 1.0f);
    const Vec4 q = projectionMatrix * e;
    const float invW = inverse(q.w);
    const float x = width * (q.x * invW + 1.0f) * 0.5f;
    const float y = height * (q.y * invW + 1.0f) * 0.5f;
    return Vec4(x, y, 0.0f, 0.0f);
}
