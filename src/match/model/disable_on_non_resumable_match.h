#pragma once

#include "engine/base/ref.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace kvr::match {

class MatchModel;
class QuillanMatch;

/// Hides its object on a match that cannot be resumed later: a live one, a tutorial, or one an edition says so of
/// (kvr.core.match.DisableOnNonResumableMatch). It waits for the match and its model to be there.
class DisableOnNonResumableMatch : public engine::Component {
public:
    static void Describe(engine::Type<DisableOnNonResumableMatch>& type);

    void OnStart() override;

protected:
    /// An edition's own matches that cannot be resumed; none in the framework.
    virtual bool SpecialMatchNonResumable() const { return false; }

    engine::Ref<QuillanMatch> match;
    engine::Ref<MatchModel> model;

private:
    engine::Routine waitForMatch();
};

}  // namespace kvr::match
