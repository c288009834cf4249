/*
 * Components that apply per-platform settings to their own object. The base class holds the table
 * of adjustments and applies the current one. The template adds the typed list through which scene
 * data fills that table, and the classes at the end each bind it to one kind of adjustment.
 */
#pragma once

#include "engine/types/type.h"
#include "ui/platform/platform_adjustments.h"
#include "ui/platform/platform_table.h"

namespace kvr::ui {

/// Tunes a component of its object, when it is created, with the values for the current or the default platform.
class PlatformDependentAdjuster : public engine::Component {
public:
    static void Describe(engine::Type<PlatformDependentAdjuster>& type);

    // The adjustments assign fixed values and add nothing up, so applying one again gives the same
    // result.
    void SetTransformFromPlatformAdjustment();
    void OnCreate() override { SetTransformFromPlatformAdjustment(); }

    // Typed by the adjustments' base class, so applying one needs no knowledge of its concrete
    // class.
    PlatformTable<PlatformDependentAdjustment> Adjustments;

protected:
    // Protected because this class offers no way to describe the table's content; a derived class
    // does.
    PlatformDependentAdjuster() = default;
};

/// An adjuster whose scene data lists adjustments of one class.
template <class T>
class PlatformDependentAdjusterOf : public PlatformDependentAdjuster {
public:
    // The form in which an adjustment is described, converted from and to the table by `pairs` and
    // `setPairs`.
    struct PlatformAdjustmentPair {
        using Entry = T;

        static void Describe(engine::Type<PlatformAdjustmentPair>& type) {
            type.Field("Platform", &PlatformAdjustmentPair::Platform)
                .Field("Adjustment", &PlatformAdjustmentPair::Adjustment);
        }

        std::uint32_t Platform = 0;
        T Adjustment;
    };

    static void Describe(engine::Type<PlatformDependentAdjusterOf>& type) {
        // A property instead of a field: the list is built from the table when read and passed to
        // it when written, so no second copy has to be kept in step.
        type.template Base<PlatformDependentAdjuster>().Property(
            "PlatformAdjustments", &PlatformDependentAdjusterOf::pairs, &PlatformDependentAdjusterOf::setPairs);
    }

private:
    std::vector<PlatformAdjustmentPair> pairs() const { return Adjustments.template Pairs<PlatformAdjustmentPair>(); }
    void setPairs(const std::vector<PlatformAdjustmentPair>& value) { Adjustments.SetPairs(value); }
};

// Distinct classes and not aliases, so each is a component type with its own name; their behaviour
// comes from the template argument alone.
class PlatformDependentGridLayoutAdjuster : public PlatformDependentAdjusterOf<PlatformDependentGridLayoutAdjustment> {
};
class PlatformDependentLayoutAdjuster : public PlatformDependentAdjusterOf<PlatformDependentLayoutAdjustment> {};
class PlatformDependentLayoutElementAdjuster
    : public PlatformDependentAdjusterOf<PlatformDependentLayoutElementAdjustment> {};
class PlatformDependentRectTransformAdjuster
    : public PlatformDependentAdjusterOf<PlatformDependentRectTransformAdjustment> {};
class PlatformDependentTextAdjuster : public PlatformDependentAdjusterOf<PlatformDependentTextAdjustment> {};
class PlatformDependentRichTextAdjuster : public PlatformDependentAdjusterOf<PlatformDependentRichTextAdjustment> {};
class PlatformDependentTransformAdjuster : public PlatformDependentAdjusterOf<PlatformDependentTransformAdjustment> {};

}  // namespace kvr::ui
