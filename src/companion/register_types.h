#pragma once

namespace kvr::companion {

/// Makes this library's components and assets known to scene data.
void RegisterTypes();

}  // namespace kvr::companion
