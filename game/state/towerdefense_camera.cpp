// The play state's camera: the pan of a step and its limits, the rotation
// and zoom animations. The maths are the engine's camera's; no GL.
#include "game/state/towerdefense.h"

#include <cmath>

namespace Game::State {

namespace {

// The arrows pan this many pixels a step.
constexpr int PAN_SIDEWAYS = 16;
constexpr int PAN_UP_DOWN = 12;
// The camera always looks down at 30 degrees, from 1024 units at zoom 1.
constexpr float PITCH = 30.0f;
// The orbit distance is DISTANCE divided by the zoom, so at zoom 2 the camera orbits 512 units
// from its look point.
constexpr float DISTANCE = 1024.0f;
// Eight steps make a full turn, so rotationCurrent 3 orbits the camera to 135 degrees.
constexpr float DEGREES_PER_ROTATION_STEP = 45.0f;

} // namespace

// The drag and the arrow keys add up: with left held and dragX 5, panX is 5 + 16 = 21, and left
// and right held together cancel out. The limits are the centres of the first and the last field,
// so the look point is kept over the board.
void TowerDefense::pan()
{
    const int panX = dragX + PAN_SIDEWAYS * ((input.left ? 1 : 0) - (input.right ? 1 : 0));
    const int panY = dragY + PAN_UP_DOWN * ((input.up ? 1 : 0) - (input.down ? 1 : 0));
    const Vec4 first = level.fieldCentre(FieldPos(0, 0));
    const Vec4 last = level.fieldCentre(FieldPos(level.getWidth() - 1, level.getHeight() - 1));
    panCamera(camera, hoveredPoint, input.mouseX, input.mouseY, panX, panY, first, last);
}

void TowerDefense::animateCamera(float dt)
{
    // The camera orbits round its current look point, so the ground at the centre of the view
    // stays put while the angle changes.
    if (stepRotation(view, dt)) {
        camera.orbit(lookPoint(camera), view.rotationCurrent * DEGREES_PER_ROTATION_STEP, PITCH,
            DISTANCE / view.zoomCurrent);
        camera.updateView();
    }
    // Only camera.zoom changes here; the orbit distance picks up zoomCurrent only when a rotation
    // step runs.
    if (stepZoom(view, dt)) {
        camera.zoom = view.zoomCurrent;
        camera.viewDirty = true;
    }
}

// Finds where the ray meets the plane z = 0. With origin z 10 and ray z -2, it moves 5 ray lengths
// forward to reach z 0. The ray's z must not be zero.
Vec4 TowerDefense::groundPoint(const Vec4& origin, const Vec4& ray)
{
    return origin - ray * (origin.z / ray.z);
}

Vec4 TowerDefense::lookPoint(const Camera& camera)
{
    return groundPoint(camera.orientation.position, camera.orientation.forward);
}

void TowerDefense::clampLookPoint(Camera& camera, const Vec4& first, const Vec4& last)
{
    const Vec4 look = lookPoint(camera);
    Vec4& position = camera.orientation.position;
    if (look.x < first.x) {
        position.x += first.x - look.x;
        camera.viewDirty = true;
    } else if (look.x > last.x) {
        position.x += last.x - look.x;
        camera.viewDirty = true;
    }
    if (look.y < first.y) {
        position.y += first.y - look.y;
        camera.viewDirty = true;
    } else if (look.y > last.y) {
        position.y += last.y - look.y;
        camera.viewDirty = true;
    }
}

bool TowerDefense::panCamera(Camera& camera, const Vec4& ground, int mouseX, int mouseY, int panX, int panY,
    const Vec4& first, const Vec4& last)
{
    if (panX == 0 && panY == 0)
        return false;
    Vec4 origin, ray;
    // Unprojecting the mouse position less the pan gives the ground point that the pan moves onto
    // the hovered point ground.
    camera.unproject(mouseX - panX, mouseY - panY, &origin, &ray);
    camera.orientation.position = camera.orientation.position + (groundPoint(origin, ray) - ground);
    camera.viewDirty = true;
    // The clamp runs after the move, so a pan cannot carry the look point off the board.
    clampLookPoint(camera, first, last);
    return true;
}

// Each step covers dt plus 8·dt·|distance| and snaps to the target when that would overshoot. With
// current 0, target 2 and dt 0.1 the first step is 1.7, and the next is 0.34 > 0.3, so current
// lands on 2. Returns false only when current already equals the target.
bool TowerDefense::approach(float& current, float target, float dt)
{
    const float distance = target - current;
    if (distance == 0.0f)
        return false;
    const float step = dt + 8.0f * dt * std::fabs(distance);
    if (std::fabs(distance) > step)
        current += distance > 0.0f ? step : -step;
    else
        current = target;
    return true;
}

int TowerDefense::wrapRotation(int rotation) { return rotation % 8; }

bool TowerDefense::stepRotation(View& view, float dt)
{
    if (!approach(view.rotationCurrent, static_cast<float>(view.rotationTarget), dt))
        return false;
    // On arrival the target is reduced modulo 8 and current follows it, so a target of 10 becomes
    // 2, the same angle.
    if (view.rotationCurrent == static_cast<float>(view.rotationTarget)) {
        view.rotationTarget = wrapRotation(view.rotationTarget);
        view.rotationCurrent = static_cast<float>(view.rotationTarget);
    }
    return true;
}

bool TowerDefense::stepZoom(View& view, float dt)
{
    if (!approach(view.zoomCurrent, view.zoomTarget, dt))
        return false;
    view.rotationCurrent -= 0.01f;
    return true;
}

} // namespace Game::State
