/*
 * Drains the listener's queue from the front, copying each event out before popping it.
 */
#include "engine/core/appeventlistener.h"

namespace Engine::Core {

AppEventListener::~AppEventListener() = default;

bool AppEventListener::pollEvent(AppEvent& event)
{
    if (events.empty())
        return false;
    event = events.front();
    events.pop_front();
    return true;
}

} // namespace Engine::Core
