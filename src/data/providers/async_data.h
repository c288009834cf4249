#pragma once

namespace kvr::data {

/// Something whose data arrives later. Derive from it virtually.
class IInitializable {
public:
    virtual ~IInitializable() = default;

    /// True while the data is there.
    virtual bool Initialized() const = 0;
};

/// A source of data that loads when asked to. Derive from it virtually; a `DataProvider` has `Initialized` already.
class IAsyncData : public virtual IInitializable {
public:
    /// Starts loading.
    virtual void Request() = 0;
};

template <class T>
class IAsyncDataOf : public virtual IAsyncData {
public:
    virtual T Data() const = 0;
};

/// Work that reports how far it has come.
class IHasProgress {
public:
    virtual ~IHasProgress() = default;

    /// From 0 to 1.
    virtual float GetPercent() const = 0;
};

}  // namespace kvr::data
