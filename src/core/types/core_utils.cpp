/*
 * Looks up a function in a system library at run time, and guards against risky work during a
 * component's construction by inspecting the engine's list of types being built.
 */
#include "core/types/core_utils.h"

#include <algorithm>

#include "core/text/format.h"
#include "engine/base/loaded_library.h"
#include "engine/scene/component.h"
#include "engine/types/type.h"

namespace kvr::core {

std::string CoreUtils::getWineVersion() {
    engine::LoadedLibrary library("ntdll.dll");
    const char* (*version)() = nullptr;
    if (!library.Find(version, "wine_get_version")) throw engine::LibraryNotFoundException(library.Error());
    // The text is copied into the result while `library` is still in scope.
    return version();
}

void CoreUtils::AssertNotBehaviourConstructor() {
    const auto& underWay = engine::TypesUnderConstruction();
    // Searching from the innermost outwards also finds a component whose constructor is building a
    // plain helper.
    const auto component = std::find_if(underWay.rbegin(), underWay.rend(), [](const engine::TypeInfo* type) {
        return type->IsA(engine::TypeOf<engine::Component>());
    });
    if (component == underWay.rend()) return;
    // The constructors under way, the innermost first, stand in for the frames of a stack trace.
    std::string trace;
    // Lists all constructors under way, not just those of components.
    for (auto each = underWay.rbegin(); each != underWay.rend(); ++each) trace += "  at " + (*each)->fullName + "()\n";
    throw engine::InvalidOperationException(Format(
        "Initializing stuff in constructor for {0} that could fail. StackTrace:\n{1}", (*component)->fullName, trace));
}

}  // namespace kvr::core
