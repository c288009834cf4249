/*
 * Looks up mouse cursors by name and hands the current one to the engine. OnCreate turns the list
 * of records into a map, which all lookups use from then on. SetCursor applies its choice itself,
 * and each frame applies it again, so a direct change to Hide or Current shows too.
 */
#include "ui/screen/cursor_manager.h"

#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/drawing/cursor.h"
#include "engine/types/type.h"

namespace kvr::ui {

using namespace engine;

void CursorDefinition::Describe(Type<CursorDefinition>& type) {
    type.Base<Component>().Field("Texture", &CursorDefinition::Texture).Field("HotSpot", &CursorDefinition::HotSpot);
}

void CursorRecord::Describe(Type<CursorRecord>& type) {
    type.Field("Name", &CursorRecord::Name).Field("Cursor", &CursorRecord::Cursor);
}

void CursorManager::Describe(Type<CursorManager>& type) {
    type.Base<Component>()
        .Field("Cursors", &CursorManager::Cursors)
        .Field("Hide", &CursorManager::Hide)
        .Operation("SetCursor", &CursorManager::SetCursor);
}

Ref<CursorManager> CursorManager::Find() {
    return core::Finder::FindOrThrow<CursorManager>();
}

Ref<CursorDefinition> CursorManager::GetCursor(const std::string& name) const {
    if (!HasCursor(name)) throw KeyNotFoundException(name);
    return cursorMap.at(name);
}

bool CursorManager::GetCursor(const std::string& name, Ref<CursorDefinition>& cursor) const {
    // Clears the caller's reference for an unknown name, so no earlier cursor is left in it.
    cursor = HasCursor(name) ? cursorMap.at(name) : nullptr;
    return HasCursor(name);
}

void CursorManager::SetCursor(const std::optional<std::string>& name) {
    if (name && !HasCursor(*name)) {
        Log::Warning(core::Format("Attempted to set cursor {0}, but that cursor isn't known.", *name));
        return;
    }
    Current = name ? GetCursor(*name) : nullptr;
    apply();
}

void CursorManager::OnCreate() {
    // Done once, so records added to Cursors afterwards are not found by name.
    for (const CursorRecord& record : Cursors) cursorMap[record.Name] = record.Cursor;
}

void CursorManager::apply() const {
    // A known name whose record has no cursor leaves Current null and ends here as well.
    Current && !Hide ? Cursor::Set(Current->Texture, Current->HotSpot) : Cursor::Set(nullptr);
}

}  // namespace kvr::ui
