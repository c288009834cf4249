#pragma once

#include <memory>

#include "engine/types/type.h"

namespace kvr::net {

/// Anything that the codec can write or has read: a shared object with its run-time class, or a dynamic value.
class Payload {
public:
    Payload() = default;
    Payload(std::shared_ptr<void> object, const engine::TypeInfo& type) : object(std::move(object)), type(&type) {}
    Payload(engine::Value value) : Payload(std::make_shared<engine::Value>(std::move(value))) {}
    template <class T>
    Payload(const std::shared_ptr<T>& pointer) {
        const engine::Instance held = engine::TypeOf<std::shared_ptr<T>>().getShared(&pointer);
        object = {pointer, held.object};
        type = held.type;
    }

    explicit operator bool() const { return object != nullptr; }
    /// The same object.
    bool operator==(const Payload& other) const { return object == other.object; }
    engine::Instance Get() const { return {object.get(), type}; }

    /// Null unless the object is a `T`, or declares it as a base.
    template <class T>
    std::shared_ptr<T> As() const {
        void* found = object ? type->CastTo(engine::TypeOf<T>(), object.get()) : nullptr;
        return found ? std::shared_ptr<T>(object, static_cast<T*>(found)) : nullptr;
    }

private:
    std::shared_ptr<void> object;
    const engine::TypeInfo* type = nullptr;
};

}  // namespace kvr::net
