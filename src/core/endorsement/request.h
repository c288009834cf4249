#pragma once

#include <memory>

#include "core/scene/scene_object_interfaces.h"
#include "engine/routines/routine.h"
#include "engine/routines/scheduler.h"

namespace kvr::core {

/// Something that the app is about to do, and that any handler may refuse.
class Request {
public:
    virtual ~Request() = default;

    bool Denied() const { return denied; }
    void Deny() { denied = true; }

private:
    bool denied = false;
};

/// Asks whether anyone objects to a request of the class `T`.
template <class T>
class IEndorser : public virtual ISceneObject {
public:
    /// Once the handle is done, the request's `Denied` is the answer.
    virtual engine::RoutineHandle Endorse(std::shared_ptr<T> request) = 0;
};

template <class T>
class IRequestHandler {
public:
    virtual ~IRequestHandler() = default;

    /// Takes as many frames as it needs, and calls `Deny` to refuse.
    virtual engine::Routine Handle(std::shared_ptr<T> request) = 0;
};

}  // namespace kvr::core
