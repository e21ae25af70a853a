// Camera: a view record with its projection and view matrices.
//
// A camera holds an Engine::Math::Orientation (its position; direction is the
// screen's rightward axis, up its upward axis, forward the viewing
// direction), one of four projection kinds, the view's size, planes and zoom,
// and the two row-major matrices built from them. The setters rebuild the
// projection; updateView rebuilds the view and clears viewDirty, which the
// camera's owner sets after moving, turning or zooming it. orbit and lookAt
// place the camera; unproject turns a window pixel into a world ray and
// project a world point into a window pixel.
//
// Degenerate values (zero width, height, zoom or field of view, equal near
// and far planes, zero-length axes) give zeroed matrix terms and finite rays
// instead of infinities. Plain value, allocation-free. Needs orientation.h.
#pragma once

#include "engine/math/mat4.h"
#include "engine/math/orientation.h"
#include "engine/math/vec4.h"

class Camera {
public:
    enum ProjectionType { PERSPECTIVE = 0, ORTHOGRAPHIC = 1, SCREEN = 2, IDENTITY = 3 };

    Engine::Math::Orientation orientation;
    int projectionType = ORTHOGRAPHIC;
    float fov = 60.0f; // vertical field of view in degrees (perspective only)
    float zoom = 1.0f;
    float width = 1.0f;
    float height = 1.0f;
    float near = 0.0f;
    float far = 1000.0f;
    Mat4 projectionMatrix;
    Mat4 viewMatrix;
    bool viewDirty = true;

    Camera() = default;

    // Each setter sets the kind and its values, zoom 1, rebuilds the
    // projection and returns true; the orientation and viewDirty stay.
    bool setPerspective(float width, float height, float near, float far, float fov);
    bool setOrthographic(float width, float height, float near, float far);
    // Pixels: (0, 0) top left, (width, height) bottom right.
    bool setScreen(float width, float height);
    bool setIdentity();

    void updateProjection();
    // Rebuilds viewMatrix (identity for SCREEN and IDENTITY) and clears
    // viewDirty.
    void updateView();

    // On a sphere around the target, looking at it; angles in degrees. At
    // yaw 0 and pitch 0 the camera looks along +y; a positive pitch looks
    // down, a positive yaw turns towards -x.
    void orbit(const Vec4& target, float yaw, float pitch, float distance);
    // At eye, looking at target, with up as near the given up as it can be.
    void lookAt(const Vec4& target, const Vec4& eye, const Vec4& up);

    // The world ray through window pixel (x, y), counted from the top left
    // corner and compared with width and height. Perspective: the origin lies
    // on the near plane and the ray is the unit line of sight. Other kinds:
    // the origin lies a near distance behind the camera's plane and the ray
    // is forward.
    void unproject(int x, int y, Vec4* origin, Vec4* ray) const;
    // The window pixel (x, y, 0, 0) of a world point, y counted from the
    // bottom edge upwards. Rebuilds the view first when it is dirty.
    Vec4 project(const Vec4& point);
};
