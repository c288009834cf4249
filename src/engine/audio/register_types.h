#pragma once

namespace kvr::engine {

void RegisterAudioTypes();

}  // namespace kvr::engine
