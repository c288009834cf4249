#pragma once

namespace kvr::net {

void RegisterCollectionTypes();

}  // namespace kvr::net
