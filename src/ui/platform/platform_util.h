#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvr::ui {

/// The project's form factors, such as tablet and phone, and which of them this device is. A platform here is the id
/// of a form factor, not an operating system.
class IPlatformUtil {
public:
    virtual ~IPlatformUtil() = default;

    /// The names, by id.
    virtual const std::vector<std::string>& Platforms() const = 0;
    virtual std::uint32_t CurrentPlatform() = 0;
    /// The one whose content serves where the current one has none.
    virtual std::uint32_t DefaultPlatform() const = 0;
    virtual std::string CurrentPlatformAsString() const = 0;
};

/// Marks the registered class that is the project's `IPlatformUtil`; its description names that interface as a base.
struct PlatformUtilAttribute {};

namespace PlatformUtil {

inline constexpr std::uint32_t UNINITIALIZED = 0;

/// An object of the marked class, made at the first use. Throws `InvalidOperationException` when no class is marked.
IPlatformUtil& ProjectPlatform();
/// Null is ignored.
void SetProjectPlatform(std::shared_ptr<IPlatformUtil> platform);

inline const std::vector<std::string>& Platforms() {
    return ProjectPlatform().Platforms();
}
inline std::uint32_t CurrentPlatform() {
    return ProjectPlatform().CurrentPlatform();
}
inline std::uint32_t DefaultPlatform() {
    return ProjectPlatform().DefaultPlatform();
}
inline std::string CurrentPlatformAsString() {
    return ProjectPlatform().CurrentPlatformAsString();
}

/// In inches.
float GetDiagonalScreenSize();

}  // namespace PlatformUtil

}  // namespace kvr::ui
