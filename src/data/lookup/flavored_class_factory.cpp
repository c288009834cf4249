#include "data/lookup/flavored_class_factory.h"

#include <algorithm>
#include <set>

#include "engine/base/global.h"
#include "engine/types/type_registry.h"

namespace kvr::data {

using engine::TypeInfo;

void* ConstructorArgument::castTo(const TypeInfo& type) const {
    if (!instance.type) return nullptr;
    return *instance.type->cppType == *type.cppType ? instance.object : instance.type->CastTo(type, instance.object);
}

namespace FlavoredClassFactory {
namespace {

struct FlavoredClass {
    const TypeInfo* type;
    std::set<std::string> flavors;
};

/// Those with the most flavours come first.
struct Candidates {
    Candidates() {
        for (const TypeInfo* type : engine::Types::All()) {
            if (const auto* mark = type->FindMark<FlavoredClassAttribute>()) {
                flavoredClasses.push_back({type, {mark->Flavors.begin(), mark->Flavors.end()}});
            }
        }
        std::ranges::stable_sort(flavoredClasses, std::greater(),
                                 [](const FlavoredClass& each) { return each.flavors.size(); });
    }

    std::vector<FlavoredClass> flavoredClasses;
};

std::shared_ptr<void> construct(const TypeInfo& type, FlavoredConstructor::Arguments arguments) {
    if (arguments.empty() && type.create) return type.create();
    for (const std::any& mark : type.marks) {
        const auto* constructor = std::any_cast<FlavoredConstructor>(&mark);
        if (!constructor || *constructor->type != *type.cppType) continue;
        if (std::shared_ptr<void> object = constructor->construct(arguments)) return object;
    }
    throw engine::InvalidOperationException(type.fullName + " has no constructor for these arguments.");
}

}  // namespace

std::shared_ptr<void> CreateAny(const TypeInfo& base, std::span<const std::string> flavors,
                                FlavoredConstructor::Arguments constructorArguments) {
    for (const FlavoredClass& candidate : engine::Global<Candidates>::Get().flavoredClasses) {
        const auto isServed = [&](const std::string& flavor) { return candidate.flavors.contains(flavor); };
        if (!candidate.type->IsA(base) || std::ranges::none_of(flavors, isServed)) continue;
        const std::shared_ptr<void> object = construct(*candidate.type, constructorArguments);
        return {object, candidate.type->CastTo(base, object.get())};
    }
    return nullptr;
}

}  // namespace FlavoredClassFactory
}  // namespace kvr::data
