#pragma once

#include "engine/base/event.h"

/// The one start-up scan: it goes through the registered types and tells the codec of those that concern it.
namespace kvr::net::ReflectionTypeInitializer {

/// Registers each concrete message class, type-hinted class and codec plug-in. After one complete scan it does nothing.
void Initialize();

/// Raised at the end of the scan, for the registries of higher libraries to fill themselves.
engine::Event<>& Scanned();

}  // namespace kvr::net::ReflectionTypeInitializer
