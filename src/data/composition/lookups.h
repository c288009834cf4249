#pragma once

#include <optional>
#include <string>

#include "core/localization/localizable_text.h"
#include "data/composition/data_composition.h"

namespace kvr::data {

/// The facet that gives a display name.
class NameLookup : public VersionedDataComponent {
public:
    std::optional<std::string> Name() const { return name(); }
    std::string ToString() const override;

protected:
    virtual std::optional<std::string> name() const = 0;
};

/// The facet that gives a description, and the key that it was localized from.
class DescriptionLookup : public VersionedDataComponent {
public:
    std::string Description() const { return description(); }
    std::string DescriptionKey() const { return descriptionKey(); }
    std::string ToString() const override;

protected:
    virtual std::string description() const = 0;
    virtual std::string descriptionKey() const = 0;
};

/// The facet that names a picture.
class ImageLookup : public VersionedDataComponent {
public:
    std::string ImageName() const { return imageName(); }
    std::string ToString() const override;

protected:
    virtual std::string imageName() const = 0;
};

/// A name that is shown as it is given.
class BasicName : public NameLookup {
public:
    /// None counts as the empty name here, but not in `SetName`.
    explicit BasicName(std::optional<std::string> name) : basicName(std::move(name).value_or("")) {}

    void SetName(std::optional<std::string> value);
    DataComponentPtr Clone() const override { return std::make_shared<BasicName>(basicName); }

protected:
    std::optional<std::string> name() const override { return basicName; }

private:
    std::optional<std::string> basicName;
};

/// A description that is localized each time it is read, or one that is shown as it is given.
class BasicDescription : public DescriptionLookup {
public:
    /// No text counts as the empty one.
    explicit BasicDescription(core::LocalizableTextPtr text) : descriptionText(std::move(text)) {}
    explicit BasicDescription(std::string text) : overrideDescription(std::move(text)) {}

    void SetDescription(core::LocalizableTextPtr text);
    void SetDescriptionWithoutLocalization(std::string text);
    DataComponentPtr Clone() const override { return std::make_shared<BasicDescription>(*this); }

protected:
    std::string description() const override;
    std::string descriptionKey() const override;

private:
    core::LocalizableTextPtr descriptionText;
    std::string overrideDescription;
};

}  // namespace kvr::data
