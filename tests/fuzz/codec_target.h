#pragma once

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/base/log.h"
#include "net/json/json.h"
#include "net/json/token.h"
#include "net/json/type_scan.h"
#include "support/net/session_test.h"

namespace kvr::testing {

inline void PrepareCodec() {
    engine::Log::SetPrinting(false);
    RegisterNetTypes();
    net::ReflectionTypeInitializer::Initialize();
}

/// Any text must give a value or one of our own errors, and what has been read must be written as JSON.
template <class T>
void ReadAndWrite(std::string_view text) {
    try {
        const std::optional<T> value = net::JSON::TryDeserialize<T>(text);
        const std::string written = value ? net::JSON::ToJSON(std::vector<T>{*value}) : "[]";
        // Writing adds envelopes and this list, so only a text that is shallow enough must read again.
        const bool shallow = std::ranges::count(written, '{') + std::ranges::count(written, '[') < 128;
        if (shallow && !net::ReadTokens(written)) std::abort();
    } catch (const engine::Exception&) {
    }
}

}  // namespace kvr::testing
