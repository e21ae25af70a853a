/*
 * Supplies the out-of-line destructor and the do-nothing defaults for overlay, pause and resume.
 */
#include "engine/core/applicationstate.h"

namespace Engine::Base {

ApplicationState::~ApplicationState() = default;

bool ApplicationState::isOverlay() { return false; }

void ApplicationState::pause() { }

void ApplicationState::resume() { }

} // namespace Engine::Base
