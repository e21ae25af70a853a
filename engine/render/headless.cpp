#include "engine/render/headless.h"

namespace Engine::Render {

namespace {
// Off for the game; a test or benchmark fixture turns it on once.
bool on = false;
} // namespace

void Headless::set(bool value) { on = value; }

bool Headless::isOn() { return on; }

} // namespace Engine::Render
