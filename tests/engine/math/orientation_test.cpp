#include "engine/math/orientation.h"

#include "engine/math/camera.h"
#include "support/mathexpect.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Math::Orientation;

namespace {

bool unitAxes(const Orientation& o)
{
    return std::fabs(o.direction.length4() - 1.0f) < kTolerance
        && std::fabs(o.up.length4() - 1.0f) < kTolerance && std::fabs(o.forward.length3() - 1.0f) < kTolerance
        && o.forward.w == 0.0f;
}

TEST(OrientationTest, DefaultIsAllZero)
{
    const Orientation o;
    for (const Vec4* v : { &o.position, &o.direction, &o.forward, &o.up, &o.scale })
        EXPECT_EQ(*v, Vec4());
}

TEST(OrientationTest, GeneralConstructorNormalisesAxes)
{
    struct Case {
        Vec4 direction, up;
        Vec4 wantDirection, wantForward, wantUp;
    } cases[] = {
        { Vec4(2, 0, 0), Vec4(0, 0, 3), Vec4(1, 0, 0), Vec4(0, 1, 0), Vec4(0, 0, 1) },
        { Vec4(1, 0, 0), Vec4(0, -5, 0), Vec4(1, 0, 0), Vec4(0, 0, 1), Vec4(0, -1, 0) },
        // The axes are normalised over four components, forward over three.
        { Vec4(0, 3, 0, 4), Vec4(0, 0, 1), Vec4(0, 0.6f, 0, 0.8f), Vec4(-1, 0, 0), Vec4(0, 0, 1) },
        // Forward comes from the given vectors, whatever their lengths.
        { Vec4(3, 3, 0), Vec4(0, 0, 0.5f), Vec4(0.70710677f, 0.70710677f, 0),
            Vec4(-0.70710677f, 0.70710677f, 0), Vec4(0, 0, 1) },
        // Zero axes stay finite (zero).
        { Vec4(), Vec4(), Vec4(), Vec4(), Vec4() },
    };
    for (const Case& c : cases) {
        const Orientation o(Vec4(7, 8, 9), c.direction, c.up, Vec4(1, 2, 3));
        EXPECT_EQ(o.position, Vec4(7, 8, 9));
        EXPECT_EQ(o.scale, Vec4(1, 2, 3));
        EXPECT_TRUE(vecNear(o.direction, c.wantDirection));
        EXPECT_TRUE(vecNear(o.forward, c.wantForward));
        EXPECT_TRUE(vecNear(o.up, c.wantUp));
    }
}

TEST(OrientationTest, FixedOrientations)
{
    struct Case {
        const Orientation* fixed;
        Vec4 direction, up, forward;
    } cases[] = {
        { &Orientation::PLANE_XY, Vec4(1, 0, 0), Vec4(0, 1, 0), Vec4(0, 0, -1) },
        { &Orientation::PLANE_XZ, Vec4(1, 0, 0), Vec4(0, 0, 1), Vec4(0, 1, 0) },
        { &Orientation::PLANE_YZ, Vec4(0, 1, 0), Vec4(0, 0, 1), Vec4(-1, 0, 0) },
        { &Orientation::SCREEN, Vec4(1, 0, 0), Vec4(0, -1, 0), Vec4(0, 0, 1) },
    };
    for (const Case& c : cases) {
        const Orientation& o = *c.fixed;
        EXPECT_EQ(o.position, Vec4());
        EXPECT_EQ(o.scale, Vec4(1, 1, 1, 0));
        EXPECT_EQ(o.direction, c.direction);
        EXPECT_EQ(o.up, c.up);
        EXPECT_EQ(o.forward, c.forward);
        // forward = up x direction, as the general constructor makes it.
        const Orientation built(Vec4(), c.direction, c.up, Vec4(1, 1, 1, 0));
        EXPECT_TRUE(vecNear(built.forward, o.forward));
    }
}

TEST(OrientationTest, ModelMatrixPlacesLocalPoints)
{
    Orientation o(Vec4(10, 20, 0), Vec4(1, 0, 0), Vec4(0, 1, 0), Vec4(2, 3, 4));
    const Mat4 m = o.getMatrix();
    struct Case {
        Vec4 local, world;
    } cases[] = {
        { Vec4(0, 0, 0), Vec4(10, 20, 0) },
        { Vec4(1, 1, 0), Vec4(12, 24, 0) }, // x by scale.x, y by scale.z
        // local z points against forward (-z here), scaled by scale.y
        { Vec4(0, 0, 1), Vec4(10, 20, 3) },
    };
    for (const Case& c : cases) {
        const Vec4 p = m * Vec4(c.local.x, c.local.y, c.local.z, 1.0f); // the shaders add the 1
        EXPECT_TRUE(vecNear(p, Vec4(c.world.x, c.world.y, c.world.z, 1.0f)));
    }
    // Screen pixels: local y is up, so a quad hanging against it runs down.
    Orientation screen = Orientation::SCREEN;
    screen.position = Vec4(100, 50, 0);
    EXPECT_TRUE(vecNear(screen.getMatrix() * Vec4(30, -20, 0, 1), Vec4(130, 70, 0, 1)));

    // Axes written with a w of their own carry it into the fourth row and,
    // times the position, into the first three.
    o.direction.w = 0.5f;
    const Mat4 mw = o.getMatrix();
    EXPECT_FLOAT_EQ(mw.at(3, 0), 1.0f); // D.w = 0.5 * scale.x
    EXPECT_FLOAT_EQ(mw.at(0, 0), 2.0f + 10.0f); // D.x + position.x * D.w
    EXPECT_FLOAT_EQ(mw.at(1, 0), 0.0f + 20.0f); // D.y + position.y * D.w
    EXPECT_TRUE(matNear(mw, rows({ 12, 0, 0, 10, 20, 4, 0, 20, 0, 0, 3, 0, 1, 0, 0, 1 })));
}

Camera orbiting(int kind, float yaw, float pitch)
{
    Camera camera;
    if (kind == Camera::PERSPECTIVE)
        camera.setPerspective(800, 600, 1, 4000, 60);
    else
        camera.setOrthographic(800, 600, 1, 4000);
    camera.orbit(Vec4(100, 100, 0), yaw, pitch, 1024);
    return camera;
}

TEST(OrientationTest, BillboardCases)
{
    struct Case {
        const char* name;
        Camera camera;
        Vec4 at;
        Vec4 direction, forward, scale;
    };
    Camera perspective;
    perspective.setPerspective(800, 600, 1, 1000, 60);
    perspective.orientation.position = Vec4(0, 0, 50);
    perspective.orientation.forward = Vec4(1, 0, 0);
    const Case cases[] = {
        { "perspective faces the camera's position", perspective, Vec4(3, 4, 0), Vec4(0.8f, -0.6f, 0),
            Vec4(0.6f, 0.8f, 0), Vec4(1, 1, 1, 0) },
        { "orthographic 60 degrees down doubles the height", orbiting(Camera::ORTHOGRAPHIC, 0, 60),
            Vec4(5, 5, 0), Vec4(1, 0, 0), Vec4(0, 1, 0), Vec4(1, 1, 2, 0) },
        { "orthographic 30 degrees down", orbiting(Camera::ORTHOGRAPHIC, 90, 30), Vec4(), Vec4(0, 1, 0),
            Vec4(-1, 0, 0), Vec4(1, 1, 1.1547005f, 0) },
        { "orthographic 85 degrees down collapses", orbiting(Camera::ORTHOGRAPHIC, 45, 85), Vec4(),
            Vec4(0.70710677f, 0.70710677f, 0), Vec4(-0.70710677f, 0.70710677f, 0), Vec4(1, 1, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Orientation o(c.camera, c.at);
        EXPECT_EQ(o.position, c.at);
        EXPECT_TRUE(vecNear(o.direction, c.direction));
        EXPECT_TRUE(vecNear(o.forward, c.forward));
        EXPECT_EQ(o.up, Vec4(0, 0, 1, 0));
        EXPECT_TRUE(vecNear(o.scale, c.scale));
    }
}

TEST(OrientationTest, BillboardForFlatCamerasIsScreen)
{
    Camera screen;
    screen.setScreen(1024, 768);
    Camera identity;
    identity.setIdentity();
    for (const Camera* camera : { &screen, &identity }) {
        const Orientation o(*camera, Vec4(5, 6, 7));
        EXPECT_EQ(o.position, Orientation::SCREEN.position);
        EXPECT_EQ(o.direction, Orientation::SCREEN.direction);
        EXPECT_EQ(o.forward, Orientation::SCREEN.forward);
        EXPECT_EQ(o.up, Orientation::SCREEN.up);
        EXPECT_EQ(o.scale, Orientation::SCREEN.scale);
    }
}

// Seen through an orthographic orbit camera, a billboard shows upright and
// at its own pixel size from every side.
TEST(OrientationTest, OrthographicBillboardShowsAtPixelSize)
{
    for (float pitch : { 30.0f, 60.0f, -45.0f }) {
        for (int step = 0; step < 8; ++step) {
            SCOPED_TRACE(testing::Message() << "yaw " << step * 45 << " pitch " << pitch);
            Camera camera = orbiting(Camera::ORTHOGRAPHIC, step * 45.0f, pitch);
            const Orientation o(camera, Vec4(120, 80, 0));
            const Mat4 model = o.getMatrix();
            auto pixel = [&](float x, float y) {
                const Vec4 w = model * Vec4(x, y, 0, 1);
                return camera.project(Vec4(w.x, w.y, w.z));
            };
            const Vec4 origin = pixel(0, 0);
            // Local x runs right on the screen, local y up (project counts y upwards).
            EXPECT_TRUE(vecNear(pixel(10, 0) - origin, Vec4(10, 0, 0, 0), 1e-3f));
            EXPECT_TRUE(vecNear(pixel(0, 10) - origin, Vec4(0, 10, 0, 0), 1e-3f));
            // The quad's face (local +z) points back towards the camera.
            EXPECT_LT(Vec4::dot3(model * Vec4(0, 0, 1, 0), camera.orientation.forward), 0.0f);
            EXPECT_TRUE(unitAxes(o));
        }
    }
}

TEST(OrientationTest, PerspectiveBillboardFacesCameraPosition)
{
    Camera camera = orbiting(Camera::PERSPECTIVE, 30, 30);
    for (const Vec4& at : { Vec4(0, 0, 0), Vec4(300, -40, 0), Vec4(-500, 900, 20), Vec4(100, 100, 0) }) {
        const Orientation o(camera, at);
        Vec4 toCamera = camera.orientation.position - at;
        toCamera.z = 0;
        toCamera = Vec4::normalise3(toCamera);
        // The quad's face points straight at the camera, seen from above.
        const Vec4 face = o.getMatrix() * Vec4(0, 0, 1, 0);
        EXPECT_TRUE(vecNear(face, toCamera));
        EXPECT_NEAR(Vec4::dot3(o.direction, toCamera), 0.0f, kTolerance);
        EXPECT_TRUE(unitAxes(o));
    }
}

TEST(OrientationTest, DegenerateBillboardsStayFinite)
{
    // Orthographic camera looking exactly straight down: collapses like the
    // near-vertical case, its axes follow the camera's up.
    Camera down;
    down.setOrthographic(800, 600, 1, 1000);
    down.lookAt(Vec4(0, 0, 0), Vec4(0, 0, 500), Vec4(0, 1, 0));
    const Orientation a(down, Vec4(1, 2, 0));
    EXPECT_TRUE(vecNear(a.forward, Vec4(0, 1, 0)));
    EXPECT_TRUE(vecNear(a.direction, Vec4(1, 0, 0)));
    EXPECT_EQ(a.scale, Vec4(1, 1, 0, 0));

    // A sprite exactly below a perspective camera faces along the view.
    Camera above;
    above.setPerspective(800, 600, 1, 1000, 60);
    above.lookAt(Vec4(0, 0, 0), Vec4(0, 0, 500), Vec4(0, 1, 0));
    const Orientation b(above, Vec4(0, 0, 0));
    EXPECT_TRUE(vecNear(b.forward, Vec4(0, 1, 0)));
    EXPECT_TRUE(vecNear(b.direction, Vec4(1, 0, 0)));

    // A camera with no axes at all.
    Camera blank;
    blank.projectionType = Camera::ORTHOGRAPHIC;
    const Orientation c(blank, Vec4(3, 3, 0));
    Camera blankPerspective;
    blankPerspective.projectionType = Camera::PERSPECTIVE;
    const Orientation d(blankPerspective, Vec4());
    for (const Orientation* o : { &a, &b, &c, &d }) {
        EXPECT_TRUE(unitAxes(*o));
        EXPECT_TRUE(finite(o->scale));
        EXPECT_TRUE(finite(o->getMatrix()));
    }
}

TEST(OrientationTest, Interpolation)
{
    const Orientation a(Vec4(0, 0, 0), Vec4(1, 0, 0), Vec4(0, 0, 1), Vec4(5, 5, 5));
    const Orientation b(Vec4(10, -20, 4, 2), Vec4(0, 1, 0), Vec4(0, 0, 1), Vec4(7, 7, 7));
    const float h = 0.70710677f;
    struct Case {
        float t;
        Vec4 position, direction, forward;
    } cases[] = {
        { 0.0f, Vec4(0, 0, 0), Vec4(1, 0, 0), Vec4(0, 1, 0) },
        { 0.5f, Vec4(5, -10, 2, 1), Vec4(h, h, 0), Vec4(-h, h, 0) },
        { 1.0f, Vec4(10, -20, 4, 2), Vec4(0, 1, 0), Vec4(-1, 0, 0) },
    };
    for (const Case& c : cases) {
        const Orientation o = Orientation::interpolate(a, b, c.t);
        EXPECT_TRUE(vecNear(o.position, c.position));
        EXPECT_TRUE(vecNear(o.direction, c.direction));
        EXPECT_TRUE(vecNear(o.forward, c.forward));
        EXPECT_TRUE(vecNear(o.up, Vec4(0, 0, 1))); // equal axes give a's
        EXPECT_EQ(o.scale, Vec4(1, 1, 1, 0));
    }
}

TEST(OrientationTest, InterpolationOfDegenerateAxesStaysFinite)
{
    Orientation a(Vec4(), Vec4(1, 0, 0), Vec4(0, 0, 1), Vec4(1, 1, 1));
    // Slightly over unit length: the cosine of the angle exceeds 1 and must
    // not reach acos unclamped.
    a.direction = Vec4(1.0001f, 0, 0);
    Orientation same = a;
    Orientation opposite = a;
    opposite.direction = Vec4(-1.0001f, 0, 0);
    Orientation zero;
    for (const Orientation* b : { &same, &opposite, &zero }) {
        for (float t : { 0.0f, 0.3f, 1.0f }) {
            const Orientation o = Orientation::interpolate(a, *b, t);
            EXPECT_TRUE(finite(o.direction) && finite(o.up) && finite(o.forward) && finite(o.position));
        }
    }
    const Orientation o = Orientation::interpolate(a, same, 0.5f);
    EXPECT_TRUE(vecNear(o.direction, Vec4(1, 0, 0)));
}

} // namespace
