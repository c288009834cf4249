#pragma once

namespace kvr::net {

void RegisterPayloadTypes();

}  // namespace kvr::net
