#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset.h"

namespace kvr::engine {

/// A sound file (WAV or Ogg Vorbis) as it is stored. The speakers decode it when it is first played.
class AudioClip final : public Asset {
public:
    explicit AudioClip(std::string bytes = "") : bytes(std::make_shared<const std::string>(std::move(bytes))) {}

    /// Shared, so that a decoder on another thread may outlast the asset.
    const std::shared_ptr<const std::string> bytes;
};

}  // namespace kvr::engine
