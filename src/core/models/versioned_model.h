#pragma once

#include <cstdint>

namespace kvr::core {

/// Data whose changes are noticed by polling. Derive from it virtually. Main thread only.
class IVersionedModel {
public:
    virtual ~IVersionedModel() = default;

    /// Differs from the last answer whenever the content has changed since. Reading it may update the model.
    virtual std::uint64_t Version() = 0;
};

/// A model that counts lazily, from 1: any number of changes between two reads count once.
/// An override of `Version` refreshes derived state before asking this class, or adds the versions of its parts.
class VersionedModel : public virtual IVersionedModel {
public:
    std::uint64_t Version() override {
        if (dirty) {
            dirty = false;
            ++version;
        }
        return version;
    }

protected:
    VersionedModel() = default;

    void markDirty() { dirty = true; }

private:
    std::uint64_t version = 1;
    bool dirty = false;
};

}  // namespace kvr::core
