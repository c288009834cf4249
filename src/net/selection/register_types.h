#pragma once

namespace kvr::net {

void RegisterSelectionTypes();

}  // namespace kvr::net
