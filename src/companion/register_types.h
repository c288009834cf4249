#pragma once

namespace kvr::companion {

/// Makes this library's components and assets known to scene data.
void RegisterTypes();
/// The same for the whole app: the framework and this library.
void RegisterAllTypes();

}  // namespace kvr::companion
