#pragma once

#include "core/text/strings.h"
#include "core/text/to_text.h"
#include "core/types/enum_util.h"
#include "data/attributes/attribute_definition.h"
#include "engine/base/exceptions.h"

namespace kvr::content {

/// Turns one attribute into the text of its column, and back.
class TableColumn {
public:
    virtual ~TableColumn() = default;

    /// The attribute's key.
    virtual int AttributeEnum() const = 0;
    /// "TEXT", "INTEGER" or "REAL".
    virtual std::string SQLType() const = 0;
    /// Throws `InvalidCastException` for an attribute of another type.
    virtual std::string ValueToSQL(const data::IAttribute& attribute) const = 0;
    virtual data::MutableAttributePtr SQLToValue(const std::string& text) const = 0;
};

using TableColumns = std::vector<std::shared_ptr<const TableColumn>>;

/// A column for attributes whose value type is `T`. A game's column supplies the key and `Factory`.
template <class T>
class TableColumnOf : public TableColumn {
public:
    using Value = T;

    virtual data::MutableAttributePtr Factory(T value) const = 0;

    std::string SQLType() const override { return "TEXT"; }
    std::string ValueToSQL(const data::IAttribute& attribute) const final {
        const data::IAttributeOf<T>* typed = attribute.TryAs<T>();
        if (!typed) data::ThrowWrongAttributeType(attribute, typeid(T));
        return encode(typed->Value());
    }
    data::MutableAttributePtr SQLToValue(const std::string& text) const final { return Factory(decode(text)); }

protected:
    virtual std::string encode(const T& value) const = 0;
    virtual T decode(const std::string& text) const = 0;
};

/// "True" or "False"; any other text reads as absent. An absent flag has no text to be written as, and throws
/// `InvalidOperationException`.
class BoolTableColumn : public TableColumnOf<std::optional<bool>> {
protected:
    std::string encode(const Value& flag) const override {
        if (!flag) throw engine::InvalidOperationException("An absent flag cannot be stored.");
        return core::ToText(*flag);
    }
    Value decode(const std::string& text) const override {
        return text == "True" || text == "False" ? Value(text == "True") : std::nullopt;
    }
};

/// The texts of the items, joined by commas. Nothing is escaped, so an item with a comma reads back as several.
template <class Item>
class ListTableColumn : public TableColumnOf<data::SharedList<Item>> {
protected:
    /// The item of one piece of the text.
    virtual Item Create(const std::string& text) const = 0;

    std::string encode(const data::SharedList<Item>& items) const override {
        if (!items) return "";
        std::vector<std::string> texts;
        for (const Item& item : *items) texts.push_back(core::ToText(item));
        return core::Strings::Join(texts, ",");
    }

    data::SharedList<Item> decode(const std::string& text) const override {
        auto items = std::make_shared<std::vector<Item>>();
        if (text.empty()) return items;
        for (const std::string& piece : core::Strings::Split(text, ',')) items->push_back(Create(piece));
        return items;
    }
};

class StringListTableColumn : public ListTableColumn<std::string> {
protected:
    std::string Create(const std::string& text) const override { return text; }
};

template <class Id>
class IDListTableColumn : public ListTableColumn<Id> {
protected:
    Id Create(const std::string& text) const override { return Id::CreateID(text); }
};

/// An unknown name reads as the enumeration's default.
template <class Enum>
class EnumListTableColumn : public ListTableColumn<Enum> {
protected:
    Enum Create(const std::string& text) const override { return core::EnumUtil::ParseOrDefault<Enum>(text); }
};

}  // namespace kvr::content
