#include "engine/base/event.h"

namespace kvr::engine {

void EventBase::callWired(const std::vector<WiredCall>&, const std::any&) {}

}  // namespace kvr::engine
