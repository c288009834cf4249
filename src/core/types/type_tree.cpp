/*
 * Turns a C++ type into a readable trail of names by dropping bracketed parts, splitting at the
 * dots, cutting leading namespaces and reversing the rest.
 */
#include "core/types/type_tree.h"

#include <cctype>
#include <ranges>
#include <vector>

#include "core/text/strings.h"
#include "engine/base/type_names.h"

namespace kvr::core {
namespace {

std::string withoutArguments(std::string_view name) {
    std::string bare;
    int depth = 0;
    for (const char c : name) {
        if (c == '<' || c == '(' || c == '[') ++depth;
        // Testing between the two depth changes drops both brackets with their contents:
        // "List<int>.Node" gives "List.Node".
        if (depth == 0) bare += c;
        if (c == '>' || c == ')' || c == ']') --depth;
    }
    return bare;
}

/// Only the spelling tells the two apart: the namespaces of libraries are in lower case.
bool isNamespace(const std::string& scope) {
    return scope.empty() || std::islower(static_cast<unsigned char>(scope.front())) != 0;
}

}  // namespace

std::string GetTypeTree(const std::type_info& type) {
    std::vector<std::string> scopes = Strings::Split(withoutArguments(engine::DottedNameOf(type)), '.');
    // Stopping before the last scope keeps the type's own name even in lower case.
    // "kvr.core.Outer.Inner" becomes "Inner from Outer".
    scopes.erase(scopes.begin(), std::find_if_not(scopes.begin(), scopes.end() - 1, isNamespace));
    std::ranges::reverse(scopes);
    return Strings::Join(scopes, " from ");
}

}  // namespace kvr::core
