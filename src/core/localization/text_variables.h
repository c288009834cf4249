#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/ordered_map.h"
#include "engine/types/type.h"

namespace kvr::core {

/// What to put in the place of a text's placeholders. A placeholder is literal text, its delimiters included.
struct TextVariables {
    template <class T>
    using Map = std::optional<engine::OrderedMap<std::string, T>>;

    static void Describe(engine::Type<TextVariables>& type);

    TextVariables() = default;
    TextVariables(const std::string& placeholder, int number);
    TextVariables(const std::string& placeholder, std::string key);
    TextVariables(Map<int> numberMap, Map<std::string> stringMap, Map<engine::Value> varMap);

    std::shared_ptr<TextVariables> Clone() const { return std::make_shared<TextVariables>(*this); }
    TextVariables& WithVar(const std::string& placeholder, std::string key);
    TextVariables& WithObject(const std::string& placeholder, engine::Value value);

    /// Goes through `varMap`, `stringMap` and `numberMap` in that order, so a value may hold later placeholders.
    std::string Apply(std::string text) const;
    /// Takes the "$" signs, with which servers mark keys, out of the values of `stringMap`.
    void SanitizeStringMap();

    Map<int> numberMap;
    /// Each value is a key, localized as it is put in.
    Map<std::string> stringMap;
    /// 32-bit integers, texts, lists of texts and shared localizable texts; other values are passed over.
    Map<engine::Value> varMap;
};

}  // namespace kvr::core
