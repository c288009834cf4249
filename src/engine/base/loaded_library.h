#pragma once

#include <string>
#include <type_traits>

namespace kvr::engine {

/// A shared library opened at run time, when what needs it is first used, and kept open for the rest of the run;
/// its functions are looked up by name.
class LoadedLibrary {
public:
    /// Opens `name` with all of its symbols bound at once. What its own dependencies allocate as they load, and never
    /// free, is not reported as leaked.
    explicit LoadedLibrary(const std::string& name);

    bool IsOpen() const { return handle != nullptr; }

    /// Sets `function` to the library's function `symbol`, or to null when the library has none or is not open.
    template <typename Function>
        requires std::is_pointer_v<Function>
    bool Find(Function& function, const char* symbol) {
        function = reinterpret_cast<Function>(address(symbol));
        return function != nullptr;
    }

    /// Why the opening or the last look-up failed.
    const std::string& Error() const { return error; }

private:
    void* address(const char* symbol);

    void* handle = nullptr;
    std::string name;
    std::string error;
};

}  // namespace kvr::engine
