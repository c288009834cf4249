#pragma once

#include <any>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/types/type.h"

namespace kvr::data {

/// Marks a registered class, and those derived from it, as serving some flavours:
///
///     type.Base<Command>()
///         .Mark(FlavoredClassAttribute{{"Yes", "No"}})
///         .Mark(FlavoredConstructor::Of<AskCommand, std::shared_ptr<QuestionNode>>());
struct FlavoredClassAttribute {
    std::vector<std::string> Flavors;
};

/// An argument on its way to a constructor that is chosen at run time.
class ConstructorArgument {
public:
    template <class T>
    ConstructorArgument(T value) : value(std::move(value)) {}
    template <class T>
        requires std::is_polymorphic_v<T>
    ConstructorArgument(std::shared_ptr<T> pointer) : value(pointer), owner(pointer) {
        if (!pointer) throw engine::ArgumentNullException("constructorArguments");
        instance = engine::InstanceOf(*pointer);
    }

    /// A shared object also fits a pointer to its run-time class, and to the described bases of that.
    template <class Parameter>
    std::optional<Parameter> As() const {
        if (const auto* exact = std::any_cast<Parameter>(&value)) return *exact;
        if constexpr (requires { typename Parameter::weak_type; }) {
            using Target = typename Parameter::element_type;
            if (void* target = castTo(engine::TypeOf<std::remove_const_t<Target>>())) {
                return Parameter(owner, static_cast<Target*>(target));
            }
        }
        return std::nullopt;
    }

private:
    void* castTo(const engine::TypeInfo& type) const;

    std::any value;
    std::shared_ptr<const void> owner;
    engine::Instance instance;
};

/// Marks a constructor that the factory may call. A class may have several, and inherits none; the default
/// constructor needs no mark.
struct FlavoredConstructor {
    using Arguments = std::span<const ConstructorArgument>;

    template <class Class, class... Parameters>
    static FlavoredConstructor Of() {
        return {&typeid(Class), [](Arguments arguments) -> std::shared_ptr<void> {
                    if (arguments.size() != sizeof...(Parameters)) return nullptr;
                    auto next = arguments.begin();
                    const auto construct = [](std::optional<Parameters>... given) {
                        return (given && ...) ? std::make_shared<Class>(*std::move(given)...) : nullptr;
                    };
                    return std::apply(construct, std::tuple{(next++)->template As<Parameters>()...});
                }};
    }

    const std::type_info* type;
    /// Null when the arguments do not fit.
    std::shared_ptr<void> (*construct)(Arguments);
};

/// Chooses an implementation by flavour, among the classes that are registered when it is first used.
namespace FlavoredClassFactory {

/// The untyped half of `Create`; the pointer is to the `base` within the new object.
std::shared_ptr<void> CreateAny(const engine::TypeInfo& base, std::span<const std::string> flavors,
                                FlavoredConstructor::Arguments constructorArguments);

/// Of the classes that are a `T` and serve any of the flavours, makes the one that lists the most; null when there is
/// none. Throws `InvalidOperationException` when that class has no constructor for the arguments.
template <class T>
std::shared_ptr<T> Create(const std::vector<std::string>& flavors,
                          const std::vector<ConstructorArgument>& constructorArguments = {}) {
    return std::static_pointer_cast<T>(CreateAny(engine::TypeOf<T>(), flavors, constructorArguments));
}

}  // namespace FlavoredClassFactory
}  // namespace kvr::data
