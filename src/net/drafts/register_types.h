#pragma once

namespace kvr::net {

void RegisterDraftTypes();

}  // namespace kvr::net
