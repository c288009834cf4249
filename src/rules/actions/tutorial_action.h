#pragma once

#include "data/attributes/object_attributes.h"

namespace kvr::rules {

/// One thing that a lesson shows, described by its attributes.
class TutorialAction : public data::ObjectAttributes {
public:
    TutorialAction() = default;
    explicit TutorialAction(const data::SerializableAttributes& attributes) : ObjectAttributes(attributes) {}
};

}  // namespace kvr::rules
