#pragma once

#include "engine/types/type.h"
#include "ui/platform/platform_util.h"

namespace kvr::app {

/// This project's form factors. The device is a tablet or a phone by its screen, judged once at the first asking.
class WuxPlatformUtil : public ui::IPlatformUtil {
public:
    static constexpr std::uint32_t UNINITIALIZED = ui::PlatformUtil::UNINITIALIZED;
    static constexpr std::uint32_t TABLET = 1;
    static constexpr std::uint32_t PHONE = 2;
    static constexpr std::uint32_t DESKTOP = 3;
    static constexpr std::uint32_t SWITCH = 4;
    static constexpr std::uint32_t DEFAULT = TABLET;

    static void Describe(engine::Type<WuxPlatformUtil>& type);

    const std::vector<std::string>& Platforms() const override { return platforms; }
    std::uint32_t CurrentPlatform() override;
    std::uint32_t DefaultPlatform() const override { return DEFAULT; }
    /// "Uninitialized" until `CurrentPlatform` has been asked.
    std::string CurrentPlatformAsString() const override { return platforms[currentPlatform]; }

private:
    std::vector<std::string> platforms{"Uninitialized", "Tablet", "Phone", "Desktop", "switch"};
    std::uint32_t currentPlatform = UNINITIALIZED;
};

}  // namespace kvr::app
