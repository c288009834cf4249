#pragma once

namespace kvr::net {

void RegisterFeatureTypes();

}  // namespace kvr::net
