#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace kvr::engine {

/// Something whose end others can notice: the target of a `Ref` and the owner of a listener.
/// Scene objects, components, assets and commands are tracked; any other class may derive from it too.
class Tracked {
public:
    /// Outlives the object for as long as a reference holds it.
    struct Identity {
        int id;
        Tracked* target;
    };

    Tracked();
    /// A copy is another object, with an identity of its own.
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked();

    /// Never 0, and never used for another object.
    int InstanceID() const { return identity->id; }
    /// False once destroyed, which for an engine object is before its memory goes.
    bool IsAlive() const { return identity->target != nullptr; }
    bool IsReferenced() const { return identity.use_count() > 1; }

protected:
    void endLife() { identity->target = nullptr; }

private:
    friend class AnyRef;
    std::shared_ptr<Identity> identity;
};

/// A `Ref` without its type.
class AnyRef {
public:
    AnyRef() = default;
    AnyRef(const Tracked* target) : identity(target ? target->identity : nullptr) {}

    explicit operator bool() const { return GetTracked() != nullptr; }
    Tracked* GetTracked() const { return identity ? identity->target : nullptr; }
    /// 0 when absent. It stays the same after the target is destroyed, so references serve as keys.
    int InstanceID() const { return identity ? identity->id : 0; }

    /// By identity: a reference to a destroyed object tests false, yet does not equal an absent one.
    friend bool operator==(const AnyRef& a, const AnyRef& b) { return a.identity == b.identity; }

protected:
    [[noreturn]] void throwMissing() const;

private:
    std::shared_ptr<Tracked::Identity> identity;
};

/// A weak handle to a `Tracked` object, by its class or by an interface that it implements. It tests false from the
/// moment its target is destroyed, and throws `MissingReference` when used after that.
template <class T>
class Ref : public AnyRef {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : AnyRef(tracked(target)), target(target) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U& target) : Ref(&target) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : AnyRef(other), target(other.Get()) {}

    /// Null when absent or destroyed.
    T* Get() const { return GetTracked() ? target : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!GetTracked()) throwMissing();
        return *target;
    }

    /// The same target as another class or interface; absent when it is not one.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(GetTracked());
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return InstanceID() == other.InstanceID();
    }
    template <class U>
    bool operator==(const U* other) const {
        return GetTracked() == tracked(other);
    }
    bool operator==(std::nullptr_t) const { return !GetTracked(); }

private:
    template <class U>
    static const Tracked* tracked(const U* object) {
        if constexpr (std::is_base_of_v<Tracked, U>) {
            return object;
        } else {
            return dynamic_cast<const Tracked*>(object);
        }
    }

    T* target = nullptr;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace kvr::engine

template <>
struct std::hash<kvr::engine::AnyRef> {
    std::size_t operator()(const kvr::engine::AnyRef& ref) const { return static_cast<std::size_t>(ref.InstanceID()); }
};

template <class T>
struct std::hash<kvr::engine::Ref<T>> : std::hash<kvr::engine::AnyRef> {};
