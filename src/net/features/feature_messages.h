#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/localization/localizable_text.h"
#include "engine/device/platform.h"
#include "net/json/network_message_event.h"

namespace kvr::net {

struct Feature {
    static void Describe(engine::Type<Feature>& type);

    std::string FeatureName;
    std::optional<std::string> DownMsg;
    std::optional<std::string> Treatment;
};

struct GetFeatureStatuses_v2 : NetworkMessageEvent {};

struct AllFeatureStatuses_v2 : NetworkMessageEvent {
    static void Describe(engine::Type<AllFeatureStatuses_v2>& type);

    std::optional<std::string> Service;
    std::vector<Feature> Open;
    std::vector<Feature> Closed;
};

struct FeatureIsOpen : NetworkMessageEvent {
    static void Describe(engine::Type<FeatureIsOpen>& type);

    net::Feature Feature;
    std::optional<engine::RuntimePlatform> Platform;
};

struct FeatureIsClosed : NetworkMessageEvent {
    static void Describe(engine::Type<FeatureIsClosed>& type);

    net::Feature Feature;
    core::LocalizableTextPtr reason;
    std::optional<engine::RuntimePlatform> Platform;
};

}  // namespace kvr::net
