#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/localization/text_variables.h"

namespace kvr::core {

/// The key of a text that is localized each time it is read. Models hold one shared, and compare it by identity.
class LocalizableText {
public:
    static void Describe(engine::Type<LocalizableText>& type);
    /// The one shared text with the empty key.
    static const std::shared_ptr<LocalizableText>& Empty();

    LocalizableText() = default;
    /// The "$" signs at the key's ends are dropped.
    explicit LocalizableText(std::string_view id);
    virtual ~LocalizableText() = default;

    const std::string& ID() const { return id; }
    /// In any case, and with or without "$" signs at its ends.
    bool HasId(std::string_view other) const;

    virtual std::string DisplayText() const;
    std::string ToString() const { return DisplayText(); }

private:
    void setID(std::string_view value);

    std::string id;
};

/// A localizable text with values for its placeholders.
class LocalizableTextVariables : public LocalizableText {
public:
    static void Describe(engine::Type<LocalizableTextVariables>& type);

    LocalizableTextVariables() = default;
    explicit LocalizableTextVariables(std::string_view id, std::shared_ptr<TextVariables> textVars = nullptr);
    /// A copy has variables of its own.
    LocalizableTextVariables(const LocalizableTextVariables& other);
    LocalizableTextVariables& operator=(const LocalizableTextVariables& other);

    std::shared_ptr<LocalizableTextVariables> Clone() const;
    LocalizableTextVariables& WithVar(const std::string& placeholder, std::string key);
    std::string DisplayText() const override;

    std::shared_ptr<TextVariables> TextVars;
};

using LocalizableTextPtr = std::shared_ptr<LocalizableText>;

}  // namespace kvr::core
