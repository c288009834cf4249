#pragma once

namespace kvr::net {

/// Makes this library's components and assets known to scene data.
void RegisterTypes();

}  // namespace kvr::net
