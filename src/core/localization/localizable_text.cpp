/*
 * Holds the key of a text and turns it into words only when the text is read: `setID` strips the
 * key, and `DisplayText` looks it up afresh on each call. The variant with variables gets its text
 * through the base class, then hands it to `TextVariables` to fill in the placeholders. Its
 * variables sit behind a pointer that may be null until the first `WithVar`.
 */
#include "core/localization/localizable_text.h"

#include "core/localization/l.h"
#include "core/text/strings.h"

namespace kvr::core {

void LocalizableText::Describe(engine::Type<LocalizableText>& type) {
    type.Named("Quillan.utils.localization.LocalizableText")
        .Property("id", &LocalizableText::ID, &LocalizableText::setID)
        .AsText([](std::string_view key) { return LocalizableText(key); });
}

const std::shared_ptr<LocalizableText>& LocalizableText::Empty() {
    static const auto empty = std::make_shared<LocalizableText>();
    return empty;
}

LocalizableText::LocalizableText(std::string_view id) {
    setID(id);
}

// An empty key matches only an empty one. Otherwise just `other` is trimmed, since `setID` has
// already stripped the stored key: "menu.play" matches "$MENU.PLAY$".
bool LocalizableText::HasId(std::string_view other) const {
    if (other.empty() || id.empty()) return other.empty() && id.empty();
    return Strings::EqualsIgnoreCase(id, Strings::Trim(other, "$"));
}

std::string LocalizableText::DisplayText() const {
    return L::LT(id);
}

void LocalizableText::setID(std::string_view value) {
    id = Strings::Trim(value, "$");
}

void LocalizableTextVariables::Describe(engine::Type<LocalizableTextVariables>& type) {
    type.Base<LocalizableText>()
        .Named("Quillan.utils.localization.LocalizableTextVariables")
        .Field("textVars", &LocalizableTextVariables::TextVars)
        .AsText([](std::string_view key) { return LocalizableTextVariables(key); });
}

// Variables passed in are shared with the caller, not cloned, so a later `WithVar` shows on both
// sides.
LocalizableTextVariables::LocalizableTextVariables(std::string_view id, std::shared_ptr<TextVariables> textVars)
    : LocalizableText(id), TextVars(std::move(textVars)) {}

LocalizableTextVariables::LocalizableTextVariables(const LocalizableTextVariables& other)
    : LocalizableText(other), TextVars(other.TextVars ? other.TextVars->Clone() : nullptr) {}

LocalizableTextVariables& LocalizableTextVariables::operator=(const LocalizableTextVariables& other) {
    LocalizableText::operator=(other);
    // The temporary makes its clone in the copy constructor, so assigning a text to itself works
    // too.
    TextVars = LocalizableTextVariables(other).TextVars;
    return *this;
}

std::shared_ptr<LocalizableTextVariables> LocalizableTextVariables::Clone() const {
    return std::make_shared<LocalizableTextVariables>(*this);
}

LocalizableTextVariables& LocalizableTextVariables::WithVar(const std::string& placeholder, std::string key) {
    if (!TextVars) TextVars = std::make_shared<TextVariables>();
    TextVars->WithVar(placeholder, std::move(key));
    return *this;
}

std::string LocalizableTextVariables::DisplayText() const {
    // The qualified call bypasses virtual dispatch; a plain one would call this method again
    // without end.
    std::string text = LocalizableText::DisplayText();
    return TextVars ? TextVars->Apply(std::move(text)) : text;
}

}  // namespace kvr::core
