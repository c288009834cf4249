#pragma once

namespace kvr::net {

void RegisterAchievementTypes();

}  // namespace kvr::net
