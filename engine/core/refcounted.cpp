/*
 * Defines the virtual destructor out of line; it frees nothing of its own.
 */
#include "engine/core/refcounted.h"

namespace Engine::Core {

RefCounted::~RefCounted() = default;

} // namespace Engine::Core
