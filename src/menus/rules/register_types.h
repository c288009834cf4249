#pragma once

namespace kvr::menus {

void RegisterRulesTypes();

}  // namespace kvr::menus
