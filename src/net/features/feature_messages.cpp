#include "net/features/feature_messages.h"

namespace kvr::net {

using engine::Type;

void Feature::Describe(Type<Feature>& type) {
    type.Field("featureName", &Feature::FeatureName)
        .Field("downMsg", &Feature::DownMsg)
        .Field("treatment", &Feature::Treatment);
}

void AllFeatureStatuses_v2::Describe(Type<AllFeatureStatuses_v2>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("service", &AllFeatureStatuses_v2::Service)
        .Field("open", &AllFeatureStatuses_v2::Open)
        .Field("closed", &AllFeatureStatuses_v2::Closed);
}

void FeatureIsOpen::Describe(Type<FeatureIsOpen>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("feature", &FeatureIsOpen::Feature)
        .Field("platform", &FeatureIsOpen::Platform);
}

void FeatureIsClosed::Describe(Type<FeatureIsClosed>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("feature", &FeatureIsClosed::Feature)
        .Field("reason", &FeatureIsClosed::reason)
        .Field("platform", &FeatureIsClosed::Platform);
}

}  // namespace kvr::net
