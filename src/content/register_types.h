#pragma once

namespace kvr::content {

/// Makes this library's components and assets known to scene data.
void RegisterTypes();

}  // namespace kvr::content
