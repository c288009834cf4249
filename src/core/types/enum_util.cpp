/*
 * Backs the enum templates with one untyped table per enumeration. The constructor sorts the
 * described members and fills two parallel lists, so a position found in one is used to read the
 * other. Parsing goes from name to number, and localization from number to position to name.
 * Numbers that are no member end in an exception.
 */
#include "core/types/enum_util.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "core/localization/l.h"

namespace kvr::core {

using namespace engine;

EnumTable::EnumTable(const TypeInfo& type, std::string_view dottedName) : FullName(dottedName) {
    std::vector<TypeInfo::Enumerator> members = type.enumerators;
    // Stability matters: among equal values the member declared first stays first, and its name is
    // the one the aliases take.
    std::ranges::stable_sort(members, {}, [](const auto& member) { return static_cast<std::uint32_t>(member.value); });
    // Members that share a value are one value: each keeps its entry, and all of them carry the first one's name.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const bool alias = i > 0 && members[i].value == members[i - 1].value;
        Names.push_back(alias ? Names.back() : members[i].name);
        IntValues.push_back(static_cast<int>(members[i].value));
    }
}

std::optional<int> EnumTable::TryParse(std::string_view name) const {
    const auto found = std::ranges::find(Names, name);
    // An alias's own name is not stored. With A = 1 and B = 1, Names holds A twice, so "B" gives
    // nothing.
    return found == Names.end() ? std::nullopt : std::optional(IntValues[found - Names.begin()]);
}

int EnumTable::Parse(std::string_view name) const {
    if (const std::optional<int> value = TryParse(name)) return *value;
    throw ArgumentException(Format("Could not parse to enum value: {0}", name));
}

bool EnumTable::Contains(int value) const {
    return std::ranges::find(IntValues, value) != IntValues.end();
}

int EnumTable::FromInt(int value) const {
    if (!Contains(value)) throw ArgumentException(Format("Value does not exist for int: {0}", value));
    return value;
}

std::size_t EnumTable::IndexOf(int value) const {
    if (!Contains(value))
        throw InvalidOperationException(Format("Invalid enum value {0} for type {1}", value, FullName));
    return std::ranges::find(IntValues, value) - IntValues.begin();
}

std::string EnumTable::LocalizationKey(int value) const {
    std::string typeName = FullName;
    // Nested and underscored names become plain dotted paths: "Game.Outer+Kind_A" gives
    // "Game.Outer.Kind.A".
    std::ranges::replace_if(typeName, [](char c) { return c == '+' || c == '_'; }, '.');
    return Format("enum.{0}.{1}", typeName, Names[IndexOf(value)]);
}

std::string EnumTable::LocalizedName(int value) const {
    return L::LT(LocalizationKey(value));
}

int EnumTable::Sum() const {
    // Adding in 64 bits avoids signed overflow on the way; the cast then keeps the low 32 bits.
    // Aliases count once per entry.
    return static_cast<int>(std::accumulate(IntValues.begin(), IntValues.end(), std::int64_t{0}));
}

}  // namespace kvr::core
