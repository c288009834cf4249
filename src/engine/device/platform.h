#pragma once

#include <boost/describe/enum.hpp>

namespace kvr::engine {

/// The operating system and kind of player. Names go on the wire; scene data and tables use the numbers.
enum class RuntimePlatform {
    MacEditor = 0,
    Mac = 1,
    Windows = 2,
    WindowsEditor = 7,
    IPhone = 8,
    Android = 11,
    Linux = 13,
    Switch = 14,
};
BOOST_DESCRIBE_ENUM(RuntimePlatform, MacEditor, Mac, Windows, WindowsEditor, IPhone, Android, Linux, Switch)

BOOST_DEFINE_ENUM_CLASS(DeviceType, Handheld, Console, Desktop)

BOOST_DEFINE_ENUM_CLASS(NetworkReachability, NotReachable, Carrier, LocalNetwork)

constexpr DeviceType DeviceTypeOf(RuntimePlatform platform) {
    if (platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhone) {
        return DeviceType::Handheld;
    }
    return platform == RuntimePlatform::Switch ? DeviceType::Console : DeviceType::Desktop;
}

}  // namespace kvr::engine
