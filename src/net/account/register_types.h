#pragma once

namespace kvr::net {

void RegisterAccountTypes();

}  // namespace kvr::net
