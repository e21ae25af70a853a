#include "engine/core/applicationstate.h"

namespace Engine {
namespace Base {

ApplicationState::~ApplicationState() = default;

bool ApplicationState::isOverlay() { return false; }

void ApplicationState::pause() { }

void ApplicationState::resume() { }

} // namespace Base
} // namespace Engine
