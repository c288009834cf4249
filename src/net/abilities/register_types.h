#pragma once

namespace kvr::net {

void RegisterAbilityTypes();

}  // namespace kvr::net
