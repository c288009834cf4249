#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/models/versioned_model.h"
#include "core/text/format.h"
#include "engine/base/ordered_map.h"

namespace kvr::core {

/// A store of texts by key. Keys are stored as given and lower-cased when asked for; a missing key yields itself.
/// Its version moves when the texts or `Disabled` change.
class ILocalizer : public virtual IVersionedModel {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    using Checksums = engine::OrderedMap<std::string, std::string>;

    /// One for each source of texts.
    virtual Checksums GetChecksums() = 0;
    virtual void SetChecksums(const Pairs& pairs) = 0;

    /// Opens a batch of writes; false when none was opened.
    virtual bool BeginTransaction() = 0;
    virtual void EndTransaction() = 0;
    virtual void SetPairs(const Pairs& pairs) = 0;
    virtual void RemoveKeys(const std::vector<std::string>& keys) = 0;
    virtual void Clear() = 0;

    /// The text is formatted only when there are arguments.
    virtual std::string Localize(const std::string& key, std::span<const FormatArg> args) = 0;
    /// Sets `value` as `Localize` would, and tells whether a text was found.
    virtual bool TryLocalize(const std::string& key, std::string& value, std::span<const FormatArg> args) = 0;
    virtual bool Has(const std::string& key) = 0;
    /// Appends to `list`.
    virtual bool GetKeysWithPrefix(const std::string& prefix, std::vector<std::string>& list) = 0;

    /// While set, every key yields itself.
    virtual bool Disabled() const = 0;
    virtual void SetDisabled(bool value) = 0;
    virtual bool Initialized() const = 0;
};

}  // namespace kvr::core
