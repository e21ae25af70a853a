#include "engine/core/appeventlistener.h"

namespace Engine {
namespace Core {

AppEventListener::~AppEventListener() = default;

bool AppEventListener::pollEvent(AppEvent& event)
{
    if (events.empty())
        return false;
    event = events.front();
    events.pop_front();
    return true;
}

} // namespace Core
} // namespace Engine
