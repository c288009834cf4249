/*
 * Finds a bundled asset by a loosely given name, going through the files in path order until one
 * both answers to the name and holds the wanted type.
 */
#include "engine/assets/content_bundle.h"

#include <boost/algorithm/string/predicate.hpp>

namespace kvr::engine {
namespace {

bool answersTo(const std::filesystem::path& file, std::string_view name, ContentBundle::NameCase nameCase) {
    const auto is = [name, nameCase](const std::filesystem::path& form) {
        return nameCase == ContentBundle::NameCase::Exact ? form.string() == name : boost::iequals(form.string(), name);
    };
    // "cards/Ace.png" answers to "cards/Ace.png", "Ace.png", "Ace" and "cards/Ace".
    return is(file) || is(file.filename()) || is(file.stem()) || is(file.parent_path() / file.stem());
}

}  // namespace

Ref<Object> ContentBundle::LoadNamed(std::string_view name, const TypeInfo& reference, NameCase nameCase) {
    for (const std::string& file : List()) {
        if (!answersTo(file, name, nameCase)) continue;
        if (Ref<Object> asset = Load(file, reference)) return asset;
    }
    return nullptr;
}

}  // namespace kvr::engine
