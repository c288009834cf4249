/*
 * Routes press events to one processor for each transform under the point where the press began. A
 * start creates the processors that are lacking, later events go to those that exist, and Update
 * advances them and removes the finished ones.
 */
#include "input/presses/press_processors.h"

namespace kvr::input {

using namespace engine;

void TransformPressEvent::Describe(Type<TransformPressEvent>& type) {
    type.Base<PressEvent>();
}

TransformPressEvent::TransformPressEvent(PressPtr press, Ref<engine::Transform> transform)
    : PressEvent(std::move(press)), Transform(std::move(transform)) {
    // One that was destroyed while it was pressed still has its press end.
    if (Transform.InstanceID() == 0) throw ArgumentNullException("Transform can't be null.");
}

void TransformPressProcessor::checkBeganHere(const Press& press) const {
    if (!press.Down().Contains(transform)) throw ArgumentException("Press.Down does not contain transform.");
}

void PressProcessors::ListenTo(const Ref<InputManager>& manager) {
    input = manager;
    core::EventExtensions::AddListener<PressEvent>(input, this, &PressProcessors::Process);
}

void PressProcessors::StopListening() {
    core::EventExtensions::RemoveListener<PressEvent>(std::exchange(input, nullptr), this, &PressProcessors::Process);
}

void PressProcessors::Process(PressEvent& event) {
    // Goes by where the press went down, so its end reaches the same transforms even if the
    // pointer has moved away.
    const std::optional<InputHit>& hit = event.Press->Down().Hit;
    if (!hit) return;
    for (const Ref<Transform>& transform : hit->Transforms) {
        // A second press on a transform joins its existing processor.
        if (IsStart(event) && !map.contains(transform)) map.Add(transform, factory(transform));
        if (const auto* processor = map.TryGet(transform)) (*processor)->Process(event);
    }
}

void PressProcessors::Update(float unscaledTime) {
    // Otherwise a processor's first read of a press would sample, and add or change processors in mid-pass.
    if (input) input->UpdateData();
    for (const auto& [transform, processor] : map) {
        processor->Update(unscaledTime);
        // Asked after the update, so a processor that finishes in this pass goes at once. The key
        // is copied because the reference points into the entry being erased.
        if (processor->ReadyForCleanUp()) map.erase(Ref(transform));
    }
}

}  // namespace kvr::input
