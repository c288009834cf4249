#pragma once

namespace kvr::core {

/// A component that is told, once, that the application is about to quit, before the scenes are torn down.
class IApplicationQuitHandler {
public:
    virtual ~IApplicationQuitHandler() = default;
    virtual void HandleApplicationQuit() = 0;
};

}  // namespace kvr::core
