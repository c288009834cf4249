#pragma once

#include <memory>
#include <string>

#include "engine/base/ref.h"
#include "engine/types/type.h"

namespace kvr::engine {

/// A scene object, a component or an asset. The engine owns it, and everyone else holds a `Ref`.
class Object : public Tracked, public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A component has the name of its scene object.
    virtual const std::string& Name() const { return name; }
    virtual void SetName(std::string value) { name = std::move(value); }

    /// The description of its run-time class.
    const TypeInfo& GetType() const { return TypeOf(typeid(*this)); }

protected:
    friend class World;
    friend void DestroyImmediate(const Ref<Object>& object);

    /// Ends its life at once. The memory stays until the frame's end, for the calls that are still running in it.
    virtual void destroy();

private:
    std::string name;
};

/// Destroys after this frame's late handlers; a scene object takes its components and children with it.
/// An object that is absent or destroyed already is passed over.
void Destroy(const Ref<Object>& object);
void DestroyImmediate(const Ref<Object>& object);

}  // namespace kvr::engine
