#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/models/versioned_model.h"
#include "engine/base/ref.h"

namespace kvr::data {

class DataComponent;
class DataComposition;
using DataComponentPtr = std::shared_ptr<DataComponent>;
using DataCompositionPtr = std::shared_ptr<DataComposition>;

/// A game object, a prompt or an account as an ordered list of typed parts. It only ever grows.
///
/// In a look-up, `T` is a component class, a base of one or an interface. The pointer that it answers keeps the whole
/// composition alive, so a component that remembers a sibling keeps a `Ref` or a `std::weak_ptr` to it.
class DataComposition final : public std::enable_shared_from_this<DataComposition> {
public:
    static DataCompositionPtr Create(const std::vector<DataComponentPtr>& components = {});
    DataComposition(const DataComposition&) = delete;
    DataComposition& operator=(const DataComposition&) = delete;

    /// Throws `InvalidOperationException` for a component that belongs to a composition already.
    /// A null one is logged and left out.
    template <std::derived_from<DataComponent> T>
    std::shared_ptr<T> Add(const std::shared_ptr<T>& component) {
        return addOne(component) ? share(component.get()) : nullptr;
    }
    /// The same for several; each is in the list by the time its `attaching` runs.
    void Add(const std::vector<DataComponentPtr>& added);
    void Reserve(int capacity);

    /// The first component that is a `T`, or null.
    template <class T>
    std::shared_ptr<T> TryGetOne() const {
        for (const DataComponentPtr& component : list()) {
            if (T* match = dynamic_cast<T*>(component.get())) return share(match);
        }
        return nullptr;
    }
    /// Throws when there is none.
    template <class T>
    std::shared_ptr<T> GetOne() const {
        std::shared_ptr<T> found = TryGetOne<T>();
        if (!found) throwNone("Could not Get ", typeid(T));
        return found;
    }
    /// Throws when there is none.
    template <class T>
    std::vector<std::shared_ptr<T>> GetMany() const {
        std::vector<std::shared_ptr<T>> found;
        for (const DataComponentPtr& component : list()) {
            if (T* match = dynamic_cast<T*>(component.get())) found.push_back(share(match));
        }
        if (found.empty()) throwNone("Could not find any ", typeid(T));
        return found;
    }
    template <class T>
    bool Has() const {
        return TryGetOne<T>() != nullptr;
    }

    int Count() const { return static_cast<int>(list().size()); }
    /// The index is checked.
    DataComponentPtr operator[](int index) const;
    /// A snapshot, safe to walk while components are added.
    std::vector<DataComponentPtr> Components() const;

    /// A composition of the `Clone` of each component.
    DataCompositionPtr Clone() const;
    /// Another object over the same components, for handing a provider "new" data. What is added through it is added
    /// to the original.
    DataCompositionPtr ShallowClone();

private:
    /// Lets `Create` make one with its control block in the same allocation, and nobody else make one at all.
    struct Key {
        explicit Key() = default;
    };

public:
    explicit DataComposition(Key /*onlyCreate*/) {}

private:
    template <class T>
    std::shared_ptr<T> share(T* component) const {
        return {shared_from_this(), component};
    }

    const std::vector<DataComponentPtr>& list() const {
        return (sourceComposition ? *sourceComposition : *this).components;
    }
    DataCompositionPtr source() { return sourceComposition ? sourceComposition : shared_from_this(); }
    bool addOne(const DataComponentPtr& component);
    [[noreturn]] static void throwNone(const char* complaint, const std::type_info& type);

    std::vector<DataComponentPtr> components;
    /// Set for a shallow clone, which has no components of its own.
    DataCompositionPtr sourceComposition;
};

class IDataComposition {
public:
    virtual ~IDataComposition() = default;
    virtual DataCompositionPtr Composition() const = 0;
};

/// One facet of a composition. It is attached once, for life.
class DataComponent : public engine::Tracked, public IDataComposition {
public:
    DataComponent& operator=(const DataComponent&) = delete;

    /// Null until it is attached, and once the composition is gone.
    DataCompositionPtr Composition() const override { return composition.lock(); }
    /// A detached copy; for most classes `return std::make_shared<Self>(*this);`.
    virtual DataComponentPtr Clone() const = 0;
    /// The name of its class.
    virtual std::string ToString() const;

    // These reach its siblings, and throw `InvalidOperationException` when it is not attached.
    template <class T>
    std::shared_ptr<T> TryGetOne() const {
        return siblings()->TryGetOne<T>();
    }
    template <class T>
    std::shared_ptr<T> GetOne() const {
#ifndef NDEBUG
        if (dynamic_cast<const T*>(this)) warnOfRedundantCall(typeid(T));
#endif
        return siblings()->GetOne<T>();
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetMany() const {
        return siblings()->GetMany<T>();
    }
    template <class T>
    bool Has() const {
        return siblings()->Has<T>();
    }
    template <std::derived_from<DataComponent> T>
    std::shared_ptr<T> Add(const std::shared_ptr<T>& component) const {
        return siblings()->Add(component);
    }
    void Add(const std::vector<DataComponentPtr>& components) const { siblings()->Add(components); }

protected:
    DataComponent() = default;
    /// A copy is detached.
    DataComponent(const DataComponent& other) : Tracked(other) {}

    bool Attached() const { return attached; }
    /// Called once, right after it is attached.
    virtual void attaching(DataComposition& /*owner*/) {}

private:
    friend class DataComposition;

    void requireDetached() const;
    void attach(const DataCompositionPtr& owner);
    DataCompositionPtr siblings() const;
    void warnOfRedundantCall(const std::type_info& requested) const;

    std::weak_ptr<DataComposition> composition;
    bool attached = false;
};

/// A component that changes. Unlike a lazy model, it counts every `markDirty` at once.
class VersionedDataComponent : public DataComponent, public virtual core::IVersionedModel {
public:
    std::uint64_t Version() override { return version; }

protected:
    explicit VersionedDataComponent(std::uint64_t version = 1) : version(version) {}

    void markDirty() { ++version; }

private:
    std::uint64_t version;
};

}  // namespace kvr::data
