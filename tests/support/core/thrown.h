#pragma once

#include <gmock/gmock.h>

#include <string>

#include "engine/base/exceptions.h"

namespace kvr::testing {

/// Matches a callable that throws an `E` with exactly this message.
template <class E = engine::Exception>
auto Fails(const std::string& message) {
    return ::testing::ThrowsMessage<E>(::testing::StrEq(message));
}

}  // namespace kvr::testing
