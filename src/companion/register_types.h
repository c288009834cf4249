#pragma once

namespace kvr::companion {

/// Makes this library's components and assets known to scene data.
void RegisterTypes();
/// The same for the whole app: every library from the core up to this one.
void RegisterAllTypes();

}  // namespace kvr::companion
