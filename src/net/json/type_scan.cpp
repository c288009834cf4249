/*
 * Walks the type registry once and hands message classes, type-hinted classes and codec plug-ins
 * to the analyzer and the walker. The state is global, so callers of Initialize share one scan.
 * Listeners of Scanned must be added before that scan, since the event is raised at its end.
 */
#include "net/json/type_scan.h"

#include "engine/base/global.h"
#include "engine/types/type_registry.h"
#include "net/json/message_marks.h"
#include "net/json/model_analyzer.h"
#include "net/json/model_walker.h"

namespace kvr::net::ReflectionTypeInitializer {
namespace {

struct Scan {
    bool done = false;
    engine::Event<> scanned;
};

void registerWithCodec(const engine::TypeInfo& type) {
    // The message mark takes precedence: a type with both marks is registered as a message only.
    if (type.FindMark<KvrJsonMessageAttribute>()) {
        KvrModelAnalyzer::RegisterJSONMessage(type);
    } else if (type.FindMark<TypeHintingAttribute>()) {
        KvrModelAnalyzer::RegisterTypeHintedClass(type);
    }
    if (type.IsA(engine::TypeOf<KvrTypeAnalyzer>())) {
        KvrModelAnalyzer::RegisterTypeAnalyzer(Payload(type.create(), type).As<KvrTypeAnalyzer>());
    } else if (type.IsA(engine::TypeOf<KvrTypeTokenizer>())) {
        KvrModelWalker::RegisterTypeTokenizer(Payload(type.create(), type).As<KvrTypeTokenizer>());
    }
}

}  // namespace

void Initialize() {
    Scan& scan = engine::Global<Scan>::Get();
    if (scan.done) return;
    for (const engine::TypeInfo* type : engine::Types::All()) {
        if (type->create) registerWithCodec(*type);
    }
    scan.scanned.Raise();
    // Set last, so that a scan ended by an exception is run again by the next call.
    scan.done = true;
}

engine::Event<>& Scanned() {
    return engine::Global<Scan>::Get().scanned;
}

}  // namespace kvr::net::ReflectionTypeInitializer
