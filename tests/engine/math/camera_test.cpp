/*
 * Checks Camera end to end. The setters build projection matrices and reset zoom, while orbit and
 * lookAt place a right-handed orthonormal orientation without touching viewDirty. updateView turns
 * that orientation and the zoom into a view matrix. project maps world points to pixels counted
 * from the bottom edge, and unproject turns a pixel counted from the top into an origin on the
 * near plane and a unit ray. The helpers build shared fixtures: boardCamera, the shader-style ndc
 * and the varied set from roundTripCameras.
 */
#include "engine/math/camera.h"

#include "support/mathexpect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The sine and cosine of 45 degrees, used to spell out the expected orbit axes.
constexpr float kHalfRoot2 = 0.70710677f;
// The cosine of 30 degrees; the sine of 30 is written as 0.5.
constexpr float kHalfRoot3 = 0.8660254f;

::testing::AssertionResult orthonormal(const Camera& camera)
{
    // Each axis must have unit length within kTolerance, and dots[i] pairs axis i with axis (i +
    // 1) % 3 so the failure message can name both axes.
    const Engine::Math::Orientation& o = camera.orientation;
    const float lengths[3] = { o.direction.length3(), o.up.length3(), o.forward.length3() };
    const float dots[3]
        = { Vec4::dot3(o.direction, o.up), Vec4::dot3(o.up, o.forward), Vec4::dot3(o.forward, o.direction) };
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(lengths[i] - 1.0f) > kTolerance)
            return ::testing::AssertionFailure() << "axis " << i << " has length " << lengths[i];
        if (std::fabs(dots[i]) > kTolerance)
            return ::testing::AssertionFailure()
                << "axes " << i << " and " << (i + 1) % 3 << " meet at dot " << dots[i];
    }
    // Right-handed: direction x up = -forward, so the camera looks down its -z.
    if (!vecNear(Vec4::cross(o.direction, o.up), -o.forward))
        return ::testing::AssertionFailure() << "axes are not right-handed";
    return ::testing::AssertionSuccess();
}

// The orbit distance is 1024 / zoom because the view scales by zoom; the target then always sits
// at view depth -1024, inside near 1 and far 4000.
Camera boardCamera(float zoom = 1.0f)
{
    Camera camera;
    camera.setOrthographic(1024, 768, 1, 4000);
    camera.orbit(Vec4(32, 32, 0), 45, 30, 1024 / zoom);
    // Zoom is set after orbit and then updateView runs, so viewMatrix already includes the zoom
    // when the camera is returned.
    camera.zoom = zoom;
    camera.updateView();
    return camera;
}

TEST(CameraTest, Defaults)
{
    const Camera c;
    EXPECT_EQ(c.projectionType, Camera::ORTHOGRAPHIC);
    EXPECT_EQ(c.fov, 60.0f);
    EXPECT_EQ(c.zoom, 1.0f);
    EXPECT_EQ(c.width, 1.0f);
    EXPECT_EQ(c.height, 1.0f);
    EXPECT_EQ(c.near, 0.0f);
    EXPECT_EQ(c.far, 1000.0f);
    EXPECT_EQ(c.projectionMatrix, Mat4());
    EXPECT_EQ(c.viewMatrix, Mat4());
    // A fresh camera starts dirty, so its first use rebuilds the view.
    EXPECT_TRUE(c.viewDirty);
    EXPECT_EQ(c.orientation.position, Vec4());
    EXPECT_EQ(c.orientation.forward, Vec4());
}

TEST(CameraTest, SettersBuildTheProjection)
{
    struct Case {
        const char* name;
        std::function<bool(Camera&)> set;
        int type;
        float fov, width, height, near, far;
        Mat4 projection;
    } cases[] = {
        { "orthographic", [](Camera& c) { return c.setOrthographic(800, 600, 1, 4000); },
            Camera::ORTHOGRAPHIC, 0, 800, 600, 1, 4000,
            rows({ 2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, -2.0f / 3999, -4001.0f / 3999, 0, 0, 0,
                1 }) },
        { "perspective", [](Camera& c) { return c.setPerspective(800, 600, 1, 1000, 90); },
            Camera::PERSPECTIVE, 90, 800, 600, 1, 1000,
            rows({ 0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1001.0f / 999, -2000.0f / 999, 0, 0, -1, 0 }) },
        { "screen", [](Camera& c) { return c.setScreen(1024, 768); }, Camera::SCREEN, 0, 1024, 768, -1, 1,
            rows({ 2.0f / 1024, 0, 0, -1, 0, -2.0f / 768, 0, 1, 0, 0, -1, 0, 0, 0, 0, 1 }) },
        { "identity", [](Camera& c) { return c.setIdentity(); }, Camera::IDENTITY, 0, 2, 2, -1, 1,
            Mat4::identity() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        // Zoom 3, a clean flag and an orbit are set first so the checks can show which fields each
        // setter resets and which it leaves alone.
        camera.zoom = 3;
        camera.viewDirty = false;
        camera.orbit(Vec4(1, 2, 3), 10, 20, 30);
        const Engine::Math::Orientation before = camera.orientation;
        EXPECT_TRUE(c.set(camera));
        EXPECT_EQ(camera.projectionType, c.type);
        EXPECT_EQ(camera.fov, c.fov);
        EXPECT_EQ(camera.zoom, 1.0f);
        EXPECT_EQ(camera.width, c.width);
        EXPECT_EQ(camera.height, c.height);
        EXPECT_EQ(camera.near, c.near);
        EXPECT_EQ(camera.far, c.far);
        EXPECT_TRUE(matNear(camera.projectionMatrix, c.projection, 1e-6f));
        // The setters leave the placement and the dirty flag to the owner.
        EXPECT_FALSE(camera.viewDirty);
        EXPECT_EQ(camera.orientation.position, before.position);
        EXPECT_EQ(camera.orientation.forward, before.forward);
    }
    Camera other;
    // A projectionType that matches no known type makes updateProjection fall back to identity.
    other.projectionType = 7;
    other.updateProjection();
    EXPECT_EQ(other.projectionMatrix, Mat4::identity());
}

// What the shaders do: projection x view x (point, 1), then the divide.
Vec4 ndc(const Camera& camera, const Vec4& point)
{
    // The point gets w 1 so the view's translation applies; the view is applied before the
    // projection, and dividing by w gives device coordinates.
    const Vec4 q = camera.projectionMatrix * (camera.viewMatrix * Vec4(point.x, point.y, point.z, 1.0f));
    return Vec4(q.x / q.w, q.y / q.w, q.z / q.w, 1.0f);
}

TEST(CameraTest, ScreenCameraMapsPixelsToTheTarget)
{
    Camera camera;
    camera.setScreen(1024, 768);
    // orbit still updates the orientation, but updateView must build an identity view for SCREEN.
    camera.orbit(Vec4(5, 5, 5), 30, 30, 100); // the view of a screen camera ignores its placement
    camera.updateView();
    EXPECT_EQ(camera.viewMatrix, Mat4::identity());
    // Pixel (0, 0) lands at x -1, y +1 because the screen matrix flips y, so row 0 is the top of
    // the target.
    EXPECT_TRUE(vecNear(ndc(camera, Vec4(0, 0, 0)), Vec4(-1, 1, 0, 1))); // top left
    EXPECT_TRUE(vecNear(ndc(camera, Vec4(1024, 768, 0)), Vec4(1, -1, 0, 1))); // bottom right
    EXPECT_TRUE(vecNear(ndc(camera, Vec4(512, 384, 0)), Vec4(0, 0, 0, 1))); // centre
    // project counts y from the bottom edge.
    EXPECT_TRUE(vecNear(camera.project(Vec4(100, 50, 0)), Vec4(100, 718, 0, 0)));
}

TEST(CameraTest, KnownProjections)
{
    // Camera at (0, -100, 0) looking along +y, +x right, +z up.
    Camera ortho;
    ortho.setOrthographic(800, 600, 1, 1000);
    // Yaw 0 and pitch 0 give forward (0, 1, 0), so target - forward * 100 puts the camera at (0,
    // -100, 0).
    ortho.orbit(Vec4(0, 0, 0), 0, 0, 100);
    Camera zoomed = ortho;
    // The copy keeps the placement, and zoom 2 doubles offsets from the centre: (10, 20) becomes
    // pixel (400 + 20, 300 + 40).
    zoomed.zoom = 2;
    Camera perspective;
    perspective.setPerspective(800, 600, 10, 1000, 90);
    perspective.orbit(Vec4(0, 0, 0), 0, 0, 100);
    struct Case {
        const char* name;
        Camera* camera;
        Vec4 point, pixel;
    } cases[] = {
        { "orthographic centre", &ortho, Vec4(0, 0, 0), Vec4(400, 300, 0, 0) },
        { "orthographic offset", &ortho, Vec4(10, 50, 20), Vec4(410, 320, 0, 0) },
        { "orthographic zoom 2", &zoomed, Vec4(10, 50, 20), Vec4(420, 340, 0, 0) },
        { "perspective centre", &perspective, Vec4(0, 500, 0), Vec4(400, 300, 0, 0) },
        // depth 100, tan 45 = 1, aspect 4 / 3: x 50 / (100 * 4 / 3) = 0.375, y 25 / 100
        { "perspective offset", &perspective, Vec4(50, 0, 25), Vec4(550, 375, 0, 0) },
        { "perspective far offset", &perspective, Vec4(-100, 200, -75), Vec4(300, 225, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // project rebuilds a dirty view and clears the flag, so no separate updateView is needed
        // before projecting.
        c.camera->viewDirty = true;
        EXPECT_TRUE(vecNear(c.camera->project(c.point), c.pixel, 1e-3f));
        EXPECT_FALSE(c.camera->viewDirty);
    }
    // Depth runs from -1 on the near plane to +1 on the far plane.
    EXPECT_NEAR(ndc(perspective, Vec4(0, -90, 0)).z, -1.0f, kTolerance);
    EXPECT_NEAR(ndc(perspective, Vec4(0, 900, 0)).z, 1.0f, 1e-3f);
    EXPECT_NEAR(ndc(ortho, Vec4(0, -99, 0)).z, -1.0f, kTolerance);
    EXPECT_NEAR(ndc(ortho, Vec4(0, 900, 0)).z, 1.0f, kTolerance);
}

TEST(CameraTest, ViewMatrix)
{
    // Screen and identity cameras get an identity view whatever their placement or zoom, and
    // updateView still clears the flag.
    for (int type : { Camera::SCREEN, Camera::IDENTITY }) {
        Camera camera;
        camera.orbit(Vec4(1, 2, 3), 33, 44, 55);
        camera.zoom = 4;
        camera.projectionType = type;
        camera.updateView();
        EXPECT_EQ(camera.viewMatrix, Mat4::identity());
        EXPECT_FALSE(camera.viewDirty);
    }
    const Vec4 target(100, 200, 0);
    for (float zoom : { 1.0f, 0.5f, 2.0f }) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        Camera camera;
        camera.setOrthographic(800, 600, 1, 4000);
        camera.orbit(target, 45, 30, 500);
        camera.zoom = zoom;
        camera.updateView();
        const Engine::Math::Orientation& o = camera.orientation;
        const Vec4 at = o.position;
        EXPECT_TRUE(vecNear(camera.viewMatrix * Vec4(at.x, at.y, at.z, 1), Vec4(0, 0, 0, 1), 1e-3f));
        // The target lies 500 units ahead, and the uniform zoom scale puts it at view z -500 *
        // zoom, for example -1000 at zoom 2.
        EXPECT_TRUE(vecNear(
            camera.viewMatrix * Vec4(target.x, target.y, target.z, 1), Vec4(0, 0, -500 * zoom, 1), 1e-3f));
        // The axes land on the view's x, y and -z, scaled by the zoom.
        EXPECT_TRUE(vecNear(camera.viewMatrix * o.direction, Vec4(zoom, 0, 0, 0)));
        EXPECT_TRUE(vecNear(camera.viewMatrix * o.up, Vec4(0, zoom, 0, 0)));
        EXPECT_TRUE(vecNear(camera.viewMatrix * o.forward, Vec4(0, 0, -zoom, 0)));
    }
}

TEST(CameraTest, OrbitPositions)
{
    // Expected axes follow the table below. Yaw turns forward from +y toward -x about +z, so yaw
    // 90 gives (-1, 0, 0). Positive pitch tilts forward downward: pitch 30 gives z -sin 30 = -0.5.
    const Vec4 target(10, 20, 5);
    struct Case {
        float yaw, pitch;
        Vec4 forward, direction, up;
    } cases[] = {
        { 0, 0, Vec4(0, 1, 0), Vec4(1, 0, 0), Vec4(0, 0, 1) },
        { 90, 0, Vec4(-1, 0, 0), Vec4(0, 1, 0), Vec4(0, 0, 1) },
        { 180, 0, Vec4(0, -1, 0), Vec4(-1, 0, 0), Vec4(0, 0, 1) },
        { -90, 0, Vec4(1, 0, 0), Vec4(0, -1, 0), Vec4(0, 0, 1) },
        { 0, 30, Vec4(0, kHalfRoot3, -0.5f), Vec4(1, 0, 0), Vec4(0, 0.5f, kHalfRoot3) },
        { 0, -30, Vec4(0, kHalfRoot3, 0.5f), Vec4(1, 0, 0), Vec4(0, -0.5f, kHalfRoot3) },
        { 45, 30, Vec4(-kHalfRoot2 * kHalfRoot3, kHalfRoot2 * kHalfRoot3, -0.5f),
            Vec4(kHalfRoot2, kHalfRoot2, 0), Vec4(-kHalfRoot2 * 0.5f, kHalfRoot2 * 0.5f, kHalfRoot3) },
        { 405, 30, Vec4(-kHalfRoot2 * kHalfRoot3, kHalfRoot2 * kHalfRoot3, -0.5f),
            Vec4(kHalfRoot2, kHalfRoot2, 0), Vec4(-kHalfRoot2 * 0.5f, kHalfRoot2 * 0.5f, kHalfRoot3) },
        { 0, 90, Vec4(0, 0, -1), Vec4(1, 0, 0), Vec4(0, 1, 0) },
    };
    for (float distance : { 100.0f, 1024.0f }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(
                testing::Message() << "yaw " << c.yaw << " pitch " << c.pitch << " distance " << distance);
            Camera camera;
            camera.viewDirty = false;
            camera.orbit(target, c.yaw, c.pitch, distance);
            const Engine::Math::Orientation& o = camera.orientation;
            EXPECT_TRUE(vecNear(o.forward, c.forward));
            EXPECT_TRUE(vecNear(o.direction, c.direction));
            EXPECT_TRUE(vecNear(o.up, c.up));
            // The position sits distance units back from the target along -forward.
            EXPECT_TRUE(vecNear(o.position, target - c.forward * distance, 1e-3f));
            EXPECT_TRUE(orthonormal(camera));
            // orbit leaves viewDirty as it found it.
            EXPECT_FALSE(camera.viewDirty);
        }
    }
}

TEST(CameraTest, LookAt)
{
    struct Case {
        Vec4 target, eye, up;
        Vec4 forward, direction, wantUp;
    } cases[] = {
        // Straight down at the origin from 500 units.
        { Vec4(0, 0, 0), Vec4(0, 0, 500), Vec4(0, 1, 0), Vec4(0, 0, -1), Vec4(1, 0, 0), Vec4(0, 1, 0) },
        { Vec4(0, 0, 0), Vec4(100, 0, 0), Vec4(0, 0, 1), Vec4(-1, 0, 0), Vec4(0, 1, 0), Vec4(0, 0, 1) },
        // An up that is not perpendicular to the view is straightened.
        { Vec4(0, 10, 0), Vec4(0, 0, 0), Vec4(0, 5, 5), Vec4(0, 1, 0), Vec4(1, 0, 0), Vec4(0, 0, 1) },
        { Vec4(1, 2, 0), Vec4(1, 2 - 3, 4), Vec4(0, 0, 2), Vec4(0, 0.6f, -0.8f), Vec4(1, 0, 0),
            Vec4(0, 0.8f, 0.6f) },
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.lookAt(c.target, c.eye, c.up);
        const Engine::Math::Orientation& o = camera.orientation;
        EXPECT_EQ(o.position, c.eye);
        EXPECT_TRUE(vecNear(o.forward, c.forward));
        EXPECT_TRUE(vecNear(o.direction, c.direction));
        EXPECT_TRUE(vecNear(o.up, c.wantUp));
        EXPECT_TRUE(orthonormal(camera));
    }
    Camera skewed;
    // An arbitrary up that is not perpendicular to the view must still give orthonormal axes and
    // keep its sign, so up.z stays positive.
    skewed.lookAt(Vec4(1, 2, 0), Vec4(3, -4, 10), Vec4(0.3f, 0, 1));
    EXPECT_TRUE(orthonormal(skewed));
    EXPECT_GT(skewed.orientation.up.z, 0.0f);
}

TEST(CameraTest, OrthographicUnproject)
{
    struct Case {
        float zoom;
        int x, y;
        // Offsets are pixel distance from centre (512, 384) divided by zoom; for example zoom 2 at
        // (612, 284) gives 100 / 2 = 50 right and 50 up. Up is positive for smaller pixel y.
        float right, upward; // expected offsets along direction and up
    } cases[] = {
        { 1, 512, 384, 0, 0 },
        { 1, 612, 384, 100, 0 },
        { 1, 512, 0, 0, 384 },
        { 1, 0, 768, -512, -384 },
        { 2, 612, 284, 50, 50 },
        { 0.5f, 612, 284, 200, 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " pixel " << c.x << ", " << c.y);
        const Camera camera = boardCamera(c.zoom);
        const Engine::Math::Orientation& o = camera.orientation;
        Vec4 origin, ray;
        camera.unproject(c.x, c.y, &origin, &ray);
        // Every orthographic ray is exactly the forward axis; only the origin moves with the
        // pixel.
        EXPECT_EQ(ray, o.forward);
        const Vec4 expected = o.position - o.forward * camera.near + o.direction * c.right + o.up * c.upward;
        EXPECT_TRUE(vecNear(origin, expected, 1e-3f));
    }
    // The centre pixel's ray meets the ground at the orbit's target.
    const Camera camera = boardCamera();
    Vec4 origin, ray;
    camera.unproject(512, 384, &origin, &ray);
    // Stepping back along the ray by origin.z / ray.z reaches z 0, the ground under the orbit.
    const Vec4 ground = origin - ray * (origin.z / ray.z);
    EXPECT_TRUE(vecNear(ground, Vec4(32, 32, 0), 1e-3f));
    // A missing output is skipped.
    camera.unproject(1, 2, nullptr, &ray);
    camera.unproject(1, 2, &origin, nullptr);
}

TEST(CameraTest, PerspectiveUnproject)
{
    Camera camera;
    camera.setPerspective(800, 600, 10, 1000, 90);
    camera.orbit(Vec4(0, 0, 0), 0, 0, 100); // at (0, -100, 0) looking along +y
    struct Case {
        float zoom;
        int x, y;
        // With fov 90 the half height at unit distance is tan 45 = 1 and the half width is 4 / 3.
        // Pixel (600, 150) is 200 / 400 * 4 / 3 = 2 / 3 right and 150 / 300 = 0.5 up.
        Vec4 sight; // line of sight at unit distance
    } cases[] = {
        { 1, 400, 300, Vec4(0, 1, 0) },
        { 1, 0, 0, Vec4(-4.0f / 3, 1, 1) },
        { 1, 800, 600, Vec4(4.0f / 3, 1, -1) },
        { 1, 600, 150, Vec4(2.0f / 3, 1, 0.5f) },
        // Zoom scales the scene about the camera: the lines of sight stay,
        // the near plane comes closer in world units.
        { 2, 600, 150, Vec4(2.0f / 3, 1, 0.5f) },
        { 0.5f, 0, 0, Vec4(-4.0f / 3, 1, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " pixel " << c.x << ", " << c.y);
        camera.zoom = c.zoom;
        Vec4 origin, ray;
        camera.unproject(c.x, c.y, &origin, &ray);
        EXPECT_TRUE(vecNear(ray, Vec4::normalise4(c.sight)));
        // The origin sits near / zoom world units along the sight line, so zoom 2 halves the world
        // distance to the near plane.
        const Vec4 expected = camera.orientation.position + c.sight * (camera.near / c.zoom);
        EXPECT_TRUE(vecNear(origin, expected, 1e-3f));
    }
}

// A named fixture for the round trip; the name appears in each failure message.
struct RoundTrip {
    std::string name;
    Camera camera;
};

// The set covers four board zooms, an orthographic camera with near 0, twelve perspective near and
// zoom pairs, and a 100-degree camera looking straight down.
std::vector<RoundTrip> roundTripCameras()
{
    std::vector<RoundTrip> cameras;
    for (float zoom : { 1.0f, 0.5f, 2.0f, 0.25f }) {
        cameras.push_back({ "board zoom " + std::to_string(zoom), boardCamera(zoom) });
    }
    Camera ortho;
    ortho.setOrthographic(640, 480, 0, 1000);
    ortho.lookAt(Vec4(0, 0, 0), Vec4(-200, 300, 400), Vec4(0, 0, 1));
    cameras.push_back({ "orthographic near 0", ortho });
    for (float near : { 0.5f, 1.0f, 10.0f, 100.0f }) {
        for (float zoom : { 1.0f, 2.0f, 0.5f }) {
            Camera perspective;
            perspective.setPerspective(1024, 768, near, 4000, 60);
            perspective.orbit(Vec4(50, -20, 0), 135, 40, 800);
            perspective.zoom = zoom;
            cameras.push_back({ "perspective near " + std::to_string(near) + " zoom " + std::to_string(zoom),
                perspective });
        }
    }
    Camera wide;
    wide.setPerspective(800, 600, 2, 1000, 100);
    wide.lookAt(Vec4(0, 0, 0), Vec4(0, 0, 500), Vec4(0, 1, 0));
    cameras.push_back({ "perspective straight down", wide });
    return cameras;
}

float distanceToLine(const Vec4& point, const Vec4& origin, const Vec4& ray)
{
    const Vec4 d = point - origin;
    const Vec4 along = ray * Vec4::dot4(d, ray);
    return (d - along).length4();
}

// A point on the ray of a pixel projects back onto that pixel, and the ray
// of the projected pixel passes through the point.
TEST(CameraTest, UnprojectRoundTrips)
{
    for (RoundTrip& c : roundTripCameras()) {
        Camera& camera = c.camera;
        camera.viewDirty = true;
        camera.updateView();
        const int w = static_cast<int>(camera.width);
        const int h = static_cast<int>(camera.height);
        // The centre, both corners (w and h are one past the last pixel), and two points near the
        // edges.
        const int pixels[][2] = { { w / 2, h / 2 }, { 0, 0 }, { w, h }, { 17, h - 5 }, { w - 100, 33 } };
        for (const auto& pixel : pixels) {
            Vec4 origin, ray;
            camera.unproject(pixel[0], pixel[1], &origin, &ray);
            ASSERT_NEAR(ray.length4(), 1.0f, kTolerance) << c.name;
            if (camera.projectionType == Camera::PERSPECTIVE) {
                // The origin lies on the near plane.
                const Vec4 e = camera.viewMatrix * Vec4(origin.x, origin.y, origin.z, 1);
                // View space looks down -z and scales by zoom, so a near-plane origin sits at view
                // depth -near for every zoom; the tolerance grows with large near values.
                EXPECT_NEAR(-e.z, camera.near, 1e-3f * std::max(1.0f, camera.near)) << c.name;
            }
            for (float s : { 5.0f, 300.0f, 1500.0f }) {
                SCOPED_TRACE(
                    testing::Message() << c.name << " pixel " << pixel[0] << ", " << pixel[1] << " at " << s);
                const Vec4 point = origin + ray * s;
                const Vec4 projected = camera.project(point);
                // project counts y from the bottom and unproject from the top, so the expected y
                // is h - pixel y.
                EXPECT_TRUE(vecNear(projected, Vec4(pixel[0], h - pixel[1], 0, 0), 5e-2f));
                Vec4 origin2, ray2;
                camera.unproject(static_cast<int>(std::lround(projected.x)),
                    h - static_cast<int>(std::lround(projected.y)), &origin2, &ray2);
                // The projected pixel is rounded to whole pixels before unprojecting again, so the
                // bound grows with the distance s.
                EXPECT_LT(distanceToLine(point, origin2, ray2), 1e-4f * std::max(100.0f, s));
            }
        }
    }
}

// Each degenerate setup is paired with each degenerate placement. Every matrix, unprojected origin
// and ray, projected point and billboard matrix must stay finite, with no NaN or infinity.
TEST(CameraTest, DegenerateInputsStayFinite)
{
    struct Case {
        const char* name;
        std::function<void(Camera&)> make;
    } cases[] = {
        { "orthographic zero width", [](Camera& c) { c.setOrthographic(0, 600, 1, 100); } },
        { "orthographic zero height", [](Camera& c) { c.setOrthographic(800, 0, 1, 100); } },
        { "orthographic near = far", [](Camera& c) { c.setOrthographic(800, 600, 5, 5); } },
        { "orthographic zero zoom",
            [](Camera& c) {
                c.setOrthographic(800, 600, 1, 100);
                c.zoom = 0;
            } },
        { "perspective zero width", [](Camera& c) { c.setPerspective(0, 600, 1, 100, 60); } },
        { "perspective zero height", [](Camera& c) { c.setPerspective(800, 0, 1, 100, 60); } },
        { "perspective zero size", [](Camera& c) { c.setPerspective(0, 0, 1, 100, 60); } },
        { "perspective zero fov", [](Camera& c) { c.setPerspective(800, 600, 1, 100, 0); } },
        { "perspective 180 fov", [](Camera& c) { c.setPerspective(800, 600, 1, 100, 180); } },
        { "perspective near = far", [](Camera& c) { c.setPerspective(800, 600, 1, 1, 60); } },
        { "perspective zero zoom",
            [](Camera& c) {
                c.setPerspective(800, 600, 1, 100, 60);
                c.zoom = 0;
            } },
        { "screen zero size", [](Camera& c) { c.setScreen(0, 0); } },
    };
    struct Placement {
        const char* name;
        std::function<void(Camera&)> place;
    } placements[] = {
        { "unplaced", [](Camera&) {} },
        { "orbit at distance 0", [](Camera& c) { c.orbit(Vec4(1, 1, 1), 10, 20, 0); } },
        { "orbit straight down", [](Camera& c) { c.orbit(Vec4(), 0, 90, 100); } },
        { "look at the eye itself",
            [](Camera& c) { c.lookAt(Vec4(3, 3, 3), Vec4(3, 3, 3), Vec4(0, 0, 1)); } },
        { "look along up", [](Camera& c) { c.lookAt(Vec4(0, 0, 0), Vec4(0, 0, 10), Vec4(0, 0, 1)); } },
        { "look with zero up", [](Camera& c) { c.lookAt(Vec4(0, 0, 0), Vec4(5, 0, 0), Vec4()); } },
    };
    for (const Case& c : cases) {
        for (const Placement& p : placements) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << p.name);
            Camera camera;
            c.make(camera);
            p.place(camera);
            // The view is marked dirty so project and unproject rebuild it from the degenerate
            // placement.
            camera.viewDirty = true;
            EXPECT_TRUE(finite(camera.projectionMatrix));
            for (int pixel : { 0, 1, 400, 800 }) {
                Vec4 origin, ray;
                camera.unproject(pixel, pixel, &origin, &ray);
                EXPECT_TRUE(finite(origin) && finite(ray));
            }
            // The camera's own position lies in its eye plane (w 0 for perspective).
            for (const Vec4& point : { Vec4(), camera.orientation.position, Vec4(10, 20, 30) })
                EXPECT_TRUE(finite(camera.project(point)));
            EXPECT_TRUE(finite(camera.viewMatrix));
            for (const Vec4& at : { Vec4(), camera.orientation.position, Vec4(1, 2, 0) }) {
                // Billboards are also built at the camera position itself, where the offset from
                // the camera is zero.
                const Engine::Math::Orientation billboard(camera, at);
                EXPECT_TRUE(finite(billboard.getMatrix()));
            }
        }
    }
}

} // namespace
