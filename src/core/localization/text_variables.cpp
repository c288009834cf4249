/*
 * Fills the placeholders of a text from three optional maps, one each for objects, keys and
 * numbers. The constructors and `With` methods collect the values, and `Apply` turns them into
 * text only when it runs, so keys and nested localizable texts follow the localization of that
 * moment. A value that has no text form leaves its placeholder standing.
 */
#include "core/localization/text_variables.h"

#include "core/localization/l.h"
#include "core/localization/localizable_text.h"
#include "core/text/strings.h"

namespace kvr::core {

using engine::Value;

namespace {

using OptionalText = std::optional<std::string>;

// The map comes into being with its first value. A placeholder that is stored again takes the new
// value.
template <class T>
void store(TextVariables::Map<T>& map, const std::string& placeholder, T value) {
    if (!map) map.emplace();
    map->insert_or_assign(placeholder, std::move(value));
}

// One item that is not a text rejects the whole list: "a" and "b" give "a, b", but "a" and the
// number 1 give nothing.
OptionalText joinTexts(const Value::List& list) {
    std::vector<std::string> texts;
    for (const Value& item : list) {
        if (!item.Is<std::string>()) return std::nullopt;
        texts.push_back(item.As<std::string>());
    }
    return Strings::Join(texts, ", ");
}

// A null pointer counts as no text, so the caller passes over it instead of dereferencing it.
template <class Text>
OptionalText displayTextOf(const Value& value) {
    const auto* text = value.TryAs<std::shared_ptr<Text>>();
    return text && *text ? OptionalText((*text)->DisplayText()) : std::nullopt;
}

OptionalText objectText(const Value& value) {
    if (value.Is<std::int32_t>() || value.Is<std::string>()) return ToText(value);
    if (const auto* list = value.TryAs<Value::List>()) return joinTexts(*list);
    if (const auto* texts = value.TryAs<std::vector<std::string>>()) return Strings::Join(*texts, ", ");
    if (OptionalText text = displayTextOf<LocalizableText>(value)) return text;
    return displayTextOf<LocalizableTextVariables>(value);
}

template <class T>
void substitute(std::string& text, const TextVariables::Map<T>& map, auto textOf) {
    if (!map) return;
    // Each replacement works on the result of the one before, so within one map too a value may
    // bring in a placeholder that comes later.
    for (const auto& [placeholder, value] : *map) {
        if (const OptionalText replacement = textOf(value)) text = Strings::Replace(text, placeholder, *replacement);
    }
}

}  // namespace

void TextVariables::Describe(engine::Type<TextVariables>& type) {
    type.Named("Quillan.utils.localization.TextVariables")
        .Field("numberMap", &TextVariables::numberMap)
        .Field("stringMap", &TextVariables::stringMap)
        .Field("varMap", &TextVariables::varMap);
}

TextVariables::TextVariables(const std::string& placeholder, int number) {
    store(numberMap, placeholder, number);
}

TextVariables::TextVariables(const std::string& placeholder, std::string key) {
    WithVar(placeholder, std::move(key));
}

TextVariables::TextVariables(Map<int> numberMap, Map<std::string> stringMap, Map<Value> varMap)
    : numberMap(std::move(numberMap)), stringMap(std::move(stringMap)), varMap(std::move(varMap)) {}

TextVariables& TextVariables::WithVar(const std::string& placeholder, std::string key) {
    store(stringMap, placeholder, std::move(key));
    return *this;
}

TextVariables& TextVariables::WithObject(const std::string& placeholder, Value value) {
    store(varMap, placeholder, std::move(value));
    return *this;
}

std::string TextVariables::Apply(std::string text) const {
    // The order matters: with "{a}" as the text, an object text "{n} items" for "{a}" and the
    // number 3 for "{n}", the result is "3 items". With numbers first, "{n}" would be left over.
    substitute(text, varMap, objectText);
    substitute(text, stringMap, L::LocalizeIfNeeded);
    substitute(text, numberMap, ToText<int>);
    return text;
}

// Works in place and takes out inner signs as well, where a `LocalizableText` trims only the ends:
// "$a$b" becomes "ab" here but "a$b" there.
void TextVariables::SanitizeStringMap() {
    if (!stringMap) return;
    for (auto& [placeholder, key] : *stringMap) std::erase(key, '$');
}

}  // namespace kvr::core
