/*
 * Fires a path's two delegates through one helper that empties each before calling it.
 */
#include "boardview/paths/path_animator.h"

namespace kvr::boardview {

namespace {

void invokeOnce(std::function<void()>& delegate) {
    if (!delegate) return;
    // The local owns the callable, so resetting the member cannot destroy it mid-call.
    const std::function<void()> call = std::exchange(delegate, nullptr);
    call();
}

}  // namespace

void PathAnimator::Describe(engine::Type<PathAnimator>& type) {
    type.Base<Component>();
}

void PathAnimator::invokeUnblock() {
    invokeOnce(OnUnblock);
}

void PathAnimator::invokeComplete() {
    invokeOnce(OnComplete);
}

}  // namespace kvr::boardview
