/*
 * Expands a JSON document recursively into plain values. `File` builds a scope of names from the
 * arguments and defaults, then `expandMap` and `expand` walk the document, while `substitute` and
 * `lookUp` replace "$" names from the scope or else from the theme. An included file goes through
 * `File` again in the same `Expander`, so the theme, the list of open files, the phone answer and
 * the work limits are shared by the whole expansion. `merged` is the one way in which styles,
 * included files, own members and compact entries are laid over each other.
 */
#include "engine/assets/reuse.h"

#include <fmt/core.h>

#include <optional>

#include "engine/assets/resources.h"
#include "engine/base/global.h"
#include "engine/base/scope_guard.h"
#include "engine/types/field_data.h"

namespace kvr::engine {
namespace {

using Map = Value::Map;
using List = Value::List;

constexpr int maxDepth = 100;
constexpr std::int64_t maxRepeats = 1000;
constexpr std::size_t maxTextLength = 1 << 20;
const char* const themeFile = "theme.json";
const char* const compactKey = "compact";

struct CompactLayout {
    std::function<bool()> rule;
};

// The empty list is static because a reference to it is returned.
const List& childrenOf(const Value& object) {
    static const List none;
    return object["children"].IsNull() ? none : object["children"].As<List>();
}

Value withChildren(const Value& object, List children) {
    Map members = object.As<Map>();
    members["children"] = std::move(children);
    return members;
}

class Expander {
public:
    // The package's theme goes in first, so that entries of the given library's theme win over it.
    explicit Expander(AssetLibrary& library) : library(library) {
        for (AssetLibrary* source : {&Resources::Package(), &library}) {
            if (!source->Contains(themeFile)) continue;
            DataException::At(themeFile, [&] { theme = merged(theme, source->Document(themeFile)); });
        }
    }

    Value File(const std::string& file, const Value& arguments) {
        // `openFiles` holds just the files now being expanded, so a file may be used many times
        // side by side but not within itself.
        if (std::ranges::find(openFiles, file) != openFiles.end()) throw FormatException("The file includes itself.");
        openFiles.push_back(file);
        const ScopeGuard close([this] { openFiles.pop_back(); });

        const Value document = library.Document(file);
        Map scope;
        if (!arguments.IsNull()) {
            for (const auto& [name, value] : arguments.As<Map>()) {
                // An argument must be declared under "parameters", so a misspelled name fails here
                // instead of being ignored.
                const auto* declared = document["parameters"].TryAs<Map>();
                if (!declared || !declared->contains(name)) {
                    throw FormatException(fmt::format("There is no parameter \"{}\".", name));
                }
                scope[name] = value;
            }
        }
        if (!document["parameters"].IsNull()) {
            for (const auto& [name, fallback] : document["parameters"].As<Map>()) {
                // A default is expanded with the scope as it stands, so it can name an argument or
                // a default that was added before it.
                if (!scope.contains(name)) scope.Add(name, expand(fallback, scope));
            }
        }
        return expandMap(document.As<Map>(), scope);
    }

private:
    /// Counts the work, since a small file can ask for a great deal.
    [[nodiscard]] auto descend() {
        // `depth` falls again when the returned guard goes, while `valuesLeft` is never refilled.
        // The caller must keep the guard in a local, or the level ends at once. A hundred nested
        // calls pass and the next one throws.
        if (depth >= maxDepth) throw FormatException("The nesting is too deep.");
        if (--valuesLeft < 0) throw FormatException("The file grows too large.");
        ++depth;
        return ScopeGuard([this] { --depth; });
    }

    Value expand(const Value& value, const Map& scope) {
        const auto nested = descend();
        if (const auto* text = value.TryAs<std::string>()) return substitute(*text, scope);
        if (const auto* map = value.TryAs<Map>()) return expandMap(*map, scope);
        if (!value.Is<List>()) return value;
        List items;
        for (const Value& item : value.As<List>()) {
            if (item["each"].IsNull()) {
                items.push_back(expand(item, scope));
            } else {
                // The copies go straight into the surrounding list, not into a list of their own.
                repeat(item, scope, items);
            }
        }
        return items;
    }

    // `scope` is a copy, so the names set here do not reach the items after this one.
    void repeat(const Value& item, Map scope, List& items) {
        const Value each = expand(item["each"], scope);
        // "each" is a count or a list. A count of zero or less adds nothing.
        const auto count = each.IsInteger() ? each.Integer() : std::ssize(each.As<List>());
        if (count > maxRepeats) throw FormatException("\"each\" repeats too often.");
        for (int index = 0; index < count; ++index) {
            scope["index"] = index;
            scope["number"] = index + 1;
            const Value entry = each.IsInteger() ? Value() : each.As<List>()[index];
            scope["item"] = entry;
            if (const auto* names = entry.TryAs<Map>()) {
                // Members of an entry become names themselves: for a first entry {"title": "A"},
                // "$title" is "A", "$index" 0 and "$number" 1. They are set last, so an entry's
                // own "index" wins.
                for (const auto& [name, value] : *names) scope[name] = value;
            }
            // Without "as" the item itself is the pattern. That does not repeat again, since
            // `expandMap` drops "each".
            items.push_back(expand(item["as"].IsNull() ? item : item["as"], scope));
        }
    }

    // Builds up layers, each over the one before: the "$" style, the used file, the map's own
    // members, then the compact entries.
    Value expandMap(const Map& map, const Map& scope) {
        Value base;
        if (const Value* style = map.TryGet("$")) base = lookUp(style->As<std::string>(), scope);
        if (const Value* used = map.TryGet("use")) {
            const std::string file = expand(*used, scope).As<std::string>() + ".json";
            // Arguments are expanded in the scope of the caller, because the used file starts with
            // a scope of its own.
            const Value arguments = map.contains("with") ? expand(map.at("with"), scope) : Value();
            DataException::At(file, [&] { base = merged(base, File(file, arguments)); });
        }
        Map own;
        for (const auto& [key, value] : map) {
            // Without "use" beside it, "with" is an ordinary member and is kept.
            const bool isArguments = key == "with" && map.contains("use");
            if (isArguments || key == "$" || key == "use" || key == "each" || key == "parameters" ||
                key == compactKey) {
                continue;
            }
            own[key] = expand(value, scope);
        }
        Value result = base.IsNull() ? Value(std::move(own)) : merged(base, std::move(own));
        const Value* compact = map.TryGet(compactKey);
        // Compact entries are expanded only where they apply, so elsewhere their names are not
        // looked up.
        return compact && phoneSized() ? merged(result, expand(*compact, scope)) : result;
    }

    /// Asked only of files that have a compact layout, as a file may be read where no screen is.
    bool phoneSized() {
        // The rule is asked once per expansion, so that all its files get the same answer. No
        // rule, or an empty one, means false.
        if (!isPhoneSized) {
            const CompactLayout* layout = Global<CompactLayout>::TryGet();
            isPhoneSized = layout && layout->rule && layout->rule();
        }
        return *isPhoneSized;
    }

    /// The theme's compact entries take the place of the others on a phone.
    const Value& chosenTheme() {
        // The compact entries are merged into `theme` itself, so this must happen once only: a
        // second merge would add their children again.
        if (themeChosen) return theme;
        themeChosen = true;
        if (!theme[compactKey].IsNull() && phoneSized()) theme = merged(theme, theme[compactKey]);
        return theme;
    }

    /// Maps merge member by member, children are added to those there, and anything else replaces what was there.
    Value merged(const Value& base, const Value& changes) {
        const auto nested = descend();
        // Unless both sides are maps the change wins whole, so a list other than "children" is
        // replaced, not extended.
        if (!base.Is<Map>() || !changes.Is<Map>()) return changes;
        Map members = base.As<Map>();
        for (const auto& [key, change] : changes.As<Map>()) {
            if (key != "children" && key != "override") members[key] = merged(base[key], change);
        }
        Value result = std::move(members);
        // Overrides run before the new children are added, so their paths lead only to objects
        // that the base brought along.
        if (!changes["override"].IsNull()) {
            for (const auto& [path, change] : changes["override"].As<Map>()) {
                if (!override(result, path, change)) {
                    throw FormatException(fmt::format("There is no object \"{}\" to override.", path));
                }
            }
        }
        if (childrenOf(changes).empty()) return result;
        List children = childrenOf(result);
        std::ranges::copy(childrenOf(changes), std::back_inserter(children));
        return withChildren(result, std::move(children));
    }

    /// Changes the descendant that a path of names leads to, or removes it for a change of null.
    bool override(Value& object, std::string_view path, const Value& change) {
        const auto nested = descend();
        const std::size_t slash = path.find('/');
        // Works on a copy that is put back only when the path was found, so a failed search leaves
        // `object` unchanged.
        List children = childrenOf(object);
        const auto named =
            std::ranges::find(children, Value(path.substr(0, slash)), [](const Value& child) { return child["name"]; });
        bool found = true;
        if (named == children.end()) {
            // No direct child has the first name, so the whole path is tried below each child
            // until one succeeds. "Panel/Title" thus finds a Panel at any depth, and then a Title
            // at any depth below that.
            found = std::ranges::any_of(children, [&](Value& child) { return override(child, path, change); });
        } else if (slash != std::string_view::npos) {
            found = override(*named, path.substr(slash + 1), change);
        } else if (change.IsNull()) {
            children.erase(named);
        } else {
            *named = merged(*named, change);
        }
        if (found) object = withChildren(object, std::move(children));
        return found;
    }

    /// "$name" is the named value, of any type; "${name}" within a text is its text; "$$" is a dollar sign.
    Value substitute(const std::string& text, const Map& scope) {
        // Everything after the dollar sign is the name: "$a b" looks up "a b". "$5" stays a text,
        // as a digit does not begin a name here.
        if (text.size() > 1 && text[0] == '$' && std::isalpha(static_cast<unsigned char>(text[1]))) {
            return lookUp(text.substr(1), scope);
        }
        std::string result;
        for (std::size_t at = 0; at < text.size(); ++at) {
            // With `number` at 2, "${number}/3" finds the brace at 8, looks up the 6 characters
            // between and gives "2/3". A "${" that is never closed stays as it is.
            const std::size_t close = text.compare(at, 2, "${") == 0 ? text.find('}', at) : std::string::npos;
            if (close == std::string::npos) {
                result += text[at];
                if (text.compare(at, 2, "$$") == 0) ++at;
                continue;
            }
            const Value value = lookUp(text.substr(at + 2, close - at - 2), scope);
            if (value.Is<Map>() || value.Is<List>()) throw FormatException("Only a text or a number fits into a text.");
            result += value.Is<std::string>() ? value.As<std::string>() : value.ToJson();
            // The count of values does not limit how long a text gets, so the length is checked as
            // well.
            if (result.size() > maxTextLength) throw FormatException("The text grows too long.");
            at = close;
        }
        return result;
    }

    Value lookUp(const std::string& name, const Map& scope) {
        // Parameters hide theme entries of the same name. Their values were expanded when they
        // entered the scope and are not expanded again.
        if (const Value* parameter = scope.TryGet(name)) return *parameter;
        const Value& entry = chosenTheme()[name];
        if (entry.IsNull()) throw FormatException(fmt::format("Neither a parameter nor the theme has \"{}\".", name));
        // The empty scope lets a theme entry name other theme entries but no parameters. An entry
        // that leads back to itself ends at the depth limit.
        return expand(entry, {});
    }

    AssetLibrary& library;
    Value theme;
    bool themeChosen = false;
    std::optional<bool> isPhoneSized;
    std::vector<std::string> openFiles;
    int depth = 0;
    int valuesLeft = 1'000'000;
};

}  // namespace

Value ExpandFile(AssetLibrary& library, const std::string& file) {
    return Expander(library).File(file, {});
}

// A new rule counts for later expansions; one that has already asked keeps its answer.
void SetCompactLayoutRule(std::function<bool()> rule) {
    Global<CompactLayout>::Get().rule = std::move(rule);
}

}  // namespace kvr::engine
