#pragma once

namespace kvr::input {

/// Makes this library's components and assets known to scene data.
void RegisterTypes();

}  // namespace kvr::input
