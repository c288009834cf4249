#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/base/value.h"
#include "engine/types/type.h"

namespace kvr::rules {

class Entity;
class Match;
class Context;
using EntityPtr = std::shared_ptr<Entity>;
using ContextPtr = std::shared_ptr<Context>;

/// A shared pointer to an entity of some class.
template <class T>
concept EntityPointer = requires { typename T::element_type; } && std::derived_from<typename T::element_type, Entity>;

/// Boxes any target; an entity always as the base class, so that every reader finds it.
engine::Value TargetOf(const EntityPtr& entity);
template <class T>
engine::Value TargetOf(T value) {
    if constexpr (requires { std::shared_ptr<Entity>(value); } && !std::same_as<T, std::nullptr_t>) {
        return TargetOf(EntityPtr(std::move(value)));
    } else {
        return engine::Value::Of(std::move(value));
    }
}

/// The short class name of what a value holds, as messages print it.
std::string ShortTypeNameOf(const engine::Value& value);
/// The text form of a target or parameter.
std::string TextOf(const engine::Value& value);

/// On whose behalf and at what an action works: a source entity, a target of any kind, and named parameters that
/// rules pass down. A copy has a map of its own that holds the same values.
class Context {
    struct Shared;

public:
    /// A copy of a context that is not made yet. It holds what the context was when the share was taken, which no
    /// later write through the context changes, and becomes a context of its own only when it is made one. Taking a
    /// share costs one count, where a copy costs an allocation and three.
    class Share {
    public:
        Share() = default;
        explicit operator bool() const { return state != nullptr; }

    private:
        friend class Context;
        explicit Share(std::shared_ptr<Shared> state) : state(std::move(state)) {}

        std::shared_ptr<Shared> state;
    };

    /// The source is also the target.
    explicit Context(EntityPtr source);
    Context(EntityPtr source, engine::Value target);
    /// The copy that the share stands for; the share is used up.
    explicit Context(Share&& share);
    Context(const Context& other);
    Context& operator=(const Context& other);
    Context(Context&& other) = default;
    Context& operator=(Context&& other) = default;
    ~Context() = default;

    EntityPtr Target() const;
    const engine::Value& RawTarget() const { return target(); }
    /// Changes through it change this context, and no copy, share or context with another target made later.
    engine::Value::Map& Parameters();
    const engine::Value::Map& Parameters() const { return *shared->parameters; }

    /// Copies every parameter of the other, overwriting those of the same name.
    Context& CopyParameters(const Context& other);
    /// A copy with the parameter set; this one is unchanged.
    ContextPtr Where(const std::string& key, engine::Value value) const;
    ContextPtr WithTarget(engine::Value target) const;
    /// A share of this context as it is now.
    Share Lend();

    /// Throws `InvalidCastException` when there is no target or it is no `T`. A `T` derived from `Entity` is found
    /// by its dynamic class.
    template <class T>
    T GetTarget() const {
        if constexpr (EntityPointer<T>) {
            if (const auto* entity = target().TryAs<EntityPtr>()) {
                if (auto cast = std::dynamic_pointer_cast<typename T::element_type>(*entity)) return cast;
            }
        } else if (const T* value = target().TryAs<T>()) {
            return *value;
        }
        throwWrongTarget(engine::TypeOf<T>().name);
    }
    template <class T>
    bool TargetIs() const {
        if constexpr (EntityPointer<T>) {
            const auto* entity = target().TryAs<EntityPtr>();
            return entity && std::dynamic_pointer_cast<typename T::element_type>(*entity);
        } else {
            return target().Is<T>();
        }
    }

    /// The entity that the target names: the target itself, or the first entity of the first response of an answer.
    EntityPtr GetTargetEntity(const Match& match) const;
    /// The entity that an answer chose.
    EntityPtr GetFirstSelection(const Match& match) const;

    std::string ToString() const;

    EntityPtr Source;

private:
    struct Shared {
        /// The source as it was when the hold was last shared; `Source` holds, and a share is made from this.
        EntityPtr source;
        engine::Value target;
        std::shared_ptr<engine::Value::Map> parameters;
        /// A reference to the map was handed out, which may still write into it: the map is never shared again.
        bool handedOut = false;
    };

    [[noreturn]] void throwWrongTarget(const std::string& wanted) const;

    const engine::Value& target() const { return shared->target; }
    /// Only this context's own hold changes in place; a shared one is replaced first.
    Shared& own();
    /// The hold for a copy: this one, unless its map was handed out.
    std::shared_ptr<Shared> shareable() const;

    /// Copies and shares hold the target, which never changes, and the parameters until one of them writes: one
    /// hold for both, so that a copy costs one count less.
    std::shared_ptr<Shared> shared;
};

}  // namespace kvr::rules
