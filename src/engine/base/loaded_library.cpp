/*
 * Wraps `dlopen` and `dlsym`, turning each failure into a null result and a text that tells why.
 */
#include "engine/base/loaded_library.h"

#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

namespace kvr::engine {

LoadedLibrary::LoadedLibrary(const std::string& name) : name(name) {
#if __has_feature(address_sanitizer)
    const __lsan::ScopedDisabler librariesLeak;
#endif
    handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle) return;
    // `dlerror` may answer null, from which no string can be made.
    const char* reason = dlerror();
    error = reason ? reason : name + " cannot be opened";
}

void* LoadedLibrary::address(const char* symbol) {
    // `error` keeps the reason why the opening failed.
    if (!handle) return nullptr;
    void* found = dlsym(handle, symbol);
    if (!found) error = name + " has no " + symbol;
    return found;
}

}  // namespace kvr::engine
