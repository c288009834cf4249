#pragma once

#include <string>

namespace kvr::engine {

/// The TLS and cipher libraries. The app does not link them, since a solo game never needs them and linking them
/// alone costs 1.8 MB of memory at every launch: their functions are entry points of our own, in
/// openssl_library.cpp, which load the libraries when one of them is first called and then hand each call on.
class OpenSslLibrary {
public:
    /// The TLS library; it brings the cipher library with it.
    static constexpr const char* DefaultName = "libssl.so.3";

    /// Changes which library the next load opens; tests name one that is absent. Once loaded, it stays.
    static void SetName(std::string name);
    /// Loads the library on the first call, from any thread. Throws a `CryptographicException` that says why when
    /// it cannot, and tries again on the next call.
    static void Load();
    /// The library's function `symbol`, loading the library first. Throws as `Load` does, also when there is none.
    static void* Find(const char* symbol);
};

}  // namespace kvr::engine
