#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/drawing/pictures/texture.h"
#include "engine/scene/component.h"

namespace kvr::ui {

class CursorDefinition : public engine::Component {
public:
    static void Describe(engine::Type<CursorDefinition>& type);

    engine::Ref<engine::Texture> Texture;
    /// In pixels from the texture's top left corner.
    engine::Vector2 HotSpot{0};
};

struct CursorRecord {
    static void Describe(engine::Type<CursorRecord>& type);

    std::string Name;
    engine::Ref<CursorDefinition> Cursor;
};

/// Holds the product's mouse cursors by name, and shows the current one.
class CursorManager : public engine::Component {
public:
    static void Describe(engine::Type<CursorManager>& type);
    /// Throws when the scene has none.
    static engine::Ref<CursorManager> Find();

    bool HasCursor(const std::string& name) const { return cursorMap.contains(name); }
    /// The first throws `KeyNotFoundException` for an unknown name, and the second answers false.
    engine::Ref<CursorDefinition> GetCursor(const std::string& name) const;
    bool GetCursor(const std::string& name, engine::Ref<CursorDefinition>& cursor) const;
    /// Takes effect at once. No name is the system's cursor; an unknown one is warned of and changes nothing.
    void SetCursor(const std::optional<std::string>& name);

    void OnCreate() override;
    void OnFrame() override { apply(); }

    /// Of two with one name, the later counts.
    std::vector<CursorRecord> Cursors;
    engine::Ref<CursorDefinition> Current;
    /// Shows the system's cursor in the place of the current one.
    bool Hide = false;

private:
    void apply() const;

    std::map<std::string, engine::Ref<CursorDefinition>> cursorMap;
};

}  // namespace kvr::ui
