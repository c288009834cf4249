/*
 * Turns parsed JSON into inert scene objects, components and assets in two passes. Build and
 * BuildAsset create the objects and queue their fields in `unfilled`; Fill then reads the fields,
 * when the objects they may refer to exist. For each entry `here` is set to the scene object from
 * which paths and calls are resolved, or to null for an asset. `built` lists what the destructor
 * has to destroy, and Fill clears it as its last step, so a reader that fails or is never filled
 * takes its objects away again.
 */
#include "engine/assets/object_reader.h"

#include <fmt/core.h>

#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/object_tree.h"
#include "engine/scene/rect_transform.h"
#include "engine/types/type_registry.h"
#include "engine/types/wiring.h"

namespace kvr::engine {
namespace {

// A root has depth 0, so 101 levels pass and the next one throws.
constexpr int maxDepth = 100;

const TypeInfo& typeNamed(const std::string& name) {
    if (const TypeInfo* type = Types::Find(name)) return *type;
    throw FormatException(fmt::format("There is no type \"{}\".", name));
}

std::string pathOf(const Transform& transform) {
    return (transform.Parent() ? pathOf(*transform.Parent()) + "/" : "") + transform.Name();
}

// Gives error messages their location: "Menu/Title" for a scene object, "Menu/Title > Label" for a
// component on it, and the bare type name for something outside the scene.
std::string placeOf(const Object& object) {
    const Ref<SceneObject> holder = SceneObjectOf(&object);
    if (!holder) return object.GetType().name;
    return pathOf(holder->transform()) + (holder == &object ? "" : " > " + object.GetType().name);
}

std::vector<Transform*> childrenOf(const std::vector<Transform*>& parents) {
    std::vector<Transform*> children;
    for (const Transform* parent : parents) {
        for (int i = 0; i < parent->ChildCount(); ++i) children.push_back(&parent->Child(i));
    }
    return children;
}

/// The shallowest object at or below `level` from which the path leads somewhere.
Transform* findBelow(std::vector<Transform*> level, std::string_view path) {
    // The first step is looked for level by level and the rest is followed from there. With
    // "Panel/Title", a Panel that has no Title is passed over and the search goes on.
    const std::size_t slash = path.find('/');
    for (; !level.empty(); level = childrenOf(level)) {
        Transform* found = nullptr;
        for (Transform* each : level) {
            if (each->Name() != path.substr(0, slash)) continue;
            Transform* end = slash == std::string_view::npos ? each : each->Find(path.substr(slash + 1)).Get();
            // Two matches on the same level are equally near, so the path is refused. A second
            // match further down does not count, because the shallower level has already answered.
            if (end && found) throw FormatException(fmt::format("\"{}\" may mean several objects.", path));
            if (end) found = end;
        }
        if (found) return found;
    }
    return nullptr;
}

/// Splits "path:Type" and "path:Type#2".
std::pair<std::string, std::string> splitSelector(const std::string& text) {
    // "Menu:Button#2" gives "Menu" and "Button#2". Without a colon the whole text is the path and
    // the selector is empty.
    const std::size_t colon = text.find(':');
    return {text.substr(0, colon), colon == std::string::npos ? "" : text.substr(colon + 1)};
}

Component& selectComponent(const SceneObject& object, const std::string& selector) {
    const std::size_t hash = selector.find('#');
    const TypeInfo& type = typeNamed(selector.substr(0, hash));
    // Counting starts at 1 and covers components of the type alone: for "Button#2" the first
    // Button lowers the count to 1 and the second to 0, which selects it. Without "#" the first
    // one is taken.
    std::int64_t left = hash == std::string::npos ? 1 : Value::FromJson(selector.substr(hash + 1)).Integer();
    Component* found = object.FindComponent(SceneObject::Where::Here, Inactive::Include,
                                            [&](Component& each) { return each.GetType().IsA(type) && --left == 0; });
    if (!found) throw FormatException(fmt::format("\"{}\" has no {}.", object.Name(), selector));
    return *found;
}

}  // namespace

Ref<Object> AsReferenced(Object* object, const TypeInfo& reference) {
    // A throwaway reference of the wanted type is asked whether it accepts the object, so the
    // reference's own rule decides what fits. If a scene object itself does not fit, its first
    // fitting component is returned, or null when there is none.
    const std::shared_ptr<void> trial = reference.create();
    const auto fits = [&](Object& each) { return reference.setReference(trial.get(), &each); };
    if (!object || fits(*object)) return object;
    const auto* holder = dynamic_cast<SceneObject*>(object);
    return holder ? holder->FindComponent(SceneObject::Where::Here, Inactive::Include, fits) : nullptr;
}

ObjectReader::~ObjectReader() {
    for (const Ref<Object>& object : built) DestroyImmediate(object);
}

SceneObject& ObjectReader::Build(const Value& data, const std::string& defaultName) {
    return buildObject(data, defaultName, nullptr, 0);
}

SceneObject& ObjectReader::buildObject(const Value& data, const std::string& defaultName, Transform* parent,
                                       int depth) {
    // `objectsLeft` runs down over all roots of this reader, so many small trees meet the same
    // limit as one large tree.
    if (depth > maxDepth || --objectsLeft < 0) throw FormatException("There are too many objects.");
    const bool hasRect = !data["RectTransform"].IsNull();
    // An object that names neither kind of transform gets a rectangle filling its parent, provided
    // that the parent has a rectangle too. Naming "Transform" prevents this.
    const bool fillsParent = !hasRect && data["Transform"].IsNull() && parent && parent->AsRect();
    SceneObject& object =
        ObjectTree::CreateInert(data["name"].IsNull() ? defaultName : data["name"].As<std::string>(),
                                hasRect || fillsParent ? TypeOf<RectTransform>() : TypeOf<Transform>(), parent);
    // Children are not recorded, since they hang below a root that is. `roots` also serves
    // findObject as the last place to search.
    if (!parent) {
        built.push_back(object);
        roots.push_back(&object.transform());
    }
    if (fillsParent) object.rectTransform().Stretch();

    // The members are queued before the children are built, so a parent's fields are filled before
    // those of its children.
    DataException::At(placeOf(object), [&] {
        for (const auto& [key, member] : data.As<Value::Map>()) buildMember(object, key, member);
    });
    if (data["children"].IsNull()) return object;
    for (const Value& child : data["children"].As<Value::List>()) {
        buildObject(child, "Object", &object.transform(), depth + 1);
    }
    return object;
}

void ObjectReader::buildMember(SceneObject& object, const std::string& key, const Value& data) {
    if (key == "name" || key == "children" || data.IsNull()) return;
    if (key == "Transform" || key == "RectTransform") {
        unfilled.push_back({&object.transform(), data.As<Value::Map>()});
    } else if (TypeOf<SceneObject>().FindField(key)) {
        // The scene object's own fields are tested before type names, so a component type with the
        // same name as such a field could not be attached by that key. Each field is queued as a
        // map of one entry.
        unfilled.push_back({&object, {{key, data}}});
    } else {
        // The part after "#" keeps keys apart when an object has several components of a type:
        // "Button" and "Button#2" both attach a Button. Attaching happens now, not in Fill, so
        // that references can find the component.
        const TypeInfo& type = typeNamed(key.substr(0, key.find('#')));
        unfilled.push_back({&ObjectTree::Attach(object, type), data.As<Value::Map>()});
    }
}

Asset& ObjectReader::BuildAsset(const Value& data, const TypeInfo& declared, const std::string& defaultName) {
    // A "type" in the data takes precedence over the declared type, which lets a field hold a
    // subclass.
    const TypeInfo& type = data["type"].IsNull() ? declared : typeNamed(data["type"].As<std::string>());
    const std::shared_ptr<void> created = type.create && type.toTracked ? type.create() : nullptr;
    auto* asset = created ? dynamic_cast<Asset*>(type.toTracked(created.get())) : nullptr;
    if (!asset) throw FormatException(fmt::format("{} is not a kind of asset.", type.name));
    // This pointer shares ownership with `created` but points at the Asset part, because `created`
    // itself has lost its type.
    Asset::Adopt({created, asset});
    asset->SetName(defaultName);
    built.push_back(asset);
    unfilled.push_back({asset, data.As<Value::Map>()});
    return *asset;
}

void ObjectReader::Fill() {
    // The queue is taken out first, because resolving an inline asset adds to `unfilled` and
    // removes from it while this loop runs.
    for (const Unfilled& entry : std::exchange(unfilled, {})) {
        here = SceneObjectOf(entry.object).Get();
        // An entry without fields is still read if its type has something to do after reading.
        if (!entry.fields.empty() || !entry.object->GetType().AfterRead().empty()) fill(entry);
    }
    // Reached only if nothing has thrown; from here on the destructor leaves the objects alone.
    built.clear();
}

void ObjectReader::fill(const Unfilled& entry) {
    DataException::At(placeOf(*entry.object), [&] { ReadFields(InstanceOf(*entry.object), entry.fields); });
}

void ObjectReader::readReference(void* reference, const TypeInfo& type, const Value& data) {
    type.setReference(reference, resolve(data, type).Get());
}

// Data may be null, a map that describes an asset in place, or a text. A text names a file if it
// starts with "@", if there is no scene object to start from, or if an asset is wanted; otherwise
// it is a path in the tree. Whatever is not null must lead to something that fits, or this throws.
Ref<Object> ObjectReader::resolve(const Value& data, const TypeInfo& reference) {
    const TypeInfo& wanted = reference.element();
    if (data.IsNull()) return nullptr;
    Ref<Object> found;
    if (data.Is<Value::Map>()) {
        Asset& asset = BuildAsset(data, wanted, "");
        // BuildAsset has just queued this asset at the back. It is taken off and filled at once,
        // since Fill is going through a list it took out earlier and would not come to it. `here`
        // stays unchanged, so paths inside the asset start from the object that holds it.
        const Unfilled entry = std::move(unfilled.back());
        unfilled.pop_back();
        fill(entry);
        found = AsReferenced(&asset, reference);
    } else if (const auto& text = data.As<std::string>();
               text.starts_with('@') || !here || wanted.IsA(TypeOf<Asset>())) {
        // The bool counts as 0 or 1, so just a leading "@" is cut off: "@ui/Menu" becomes
        // "ui/Menu".
        const std::string path = text.substr(text.starts_with('@'));
        found = library.LoadOrThrow(path, reference);
        // The package is asked when this library has nothing that fits. A faulty file does not get
        // this far, because LoadOrThrow throws for it.
        if (!found) found = Resources::Package().LoadOrThrow(path, reference);
    } else {
        const auto [path, selector] = splitSelector(text);
        Object& object = findObject(path);
        found = AsReferenced(selector.empty() ? &object : &selectComponent(findObject(path), selector), reference);
    }
    if (!found) throw FormatException(fmt::format("There is no {} at {}.", wanted.name, data.ToJson()));
    return found;
}

SceneObject& ObjectReader::findObject(std::string_view path) const {
    Transform* from = &here->transform();
    // Each leading ".." climbs one parent: "../../Title" goes up twice and leaves "Title". The min
    // covers a final ".." that has no slash after it.
    for (; from && (path == ".." || path.starts_with("../")); from = from->Parent().Get()) {
        path.remove_prefix(std::min<std::size_t>(3, path.size()));
    }
    if (from && (path.empty() || path == ".")) return from->sceneObject();
    // Searches below the object first, then below its parent and so on upwards, so the nearest
    // match wins over an equal name elsewhere. The roots come last, which lets a path start with a
    // root's own name or lead into another root.
    for (; from; from = from->Parent().Get()) {
        if (Transform* found = findBelow(childrenOf({from}), path)) return found->sceneObject();
    }
    if (Transform* found = findBelow(roots, path)) return found->sceneObject();
    throw FormatException(fmt::format("There is no object \"{}\".", path));
}

void ObjectReader::readWiring(EventBase& event, const Value& data) {
    // Cleared even for null data, so what is read replaces earlier wiring and is not added to it.
    event.wired.clear();
    if (data.IsNull()) return;
    // Outside the scene there is no object to search from, so the base reader takes over.
    if (!here) return DataReader::readWiring(event, data);
    for (const Value& call : data.Is<Value::List>() ? data.As<Value::List>() : Value::List{data}) {
        event.wired.push_back(readCall(call));
    }
}

WiredCall ObjectReader::readCall(const Value& data) {
    // A bare "Close" is short for a map with "call" set to "Close".
    if (data.Is<std::string>()) return readCall(Value::Map{{"call", data}});
    for (const auto& [key, value] : data.As<Value::Map>()) {
        if (key != "call" && key != "on" && key != "with") {
            throw FormatException(fmt::format("A call has \"call\", \"on\" and \"with\", but no \"{}\".", key));
        }
    }
    const auto& operation = data["call"].As<std::string>();
    Object& target = findCallTarget(data["on"], operation);
    // Presence is tested, not null: "with" set to null still passes an argument, which for a
    // reference parameter is an empty reference.
    if (!data.As<Value::Map>().contains("with")) return {&target, operation};

    // The pointer needs no test, because findCallTarget returns just objects that offer the
    // operation and throws otherwise.
    const MemberInfo& callable = *FindCallable(target.GetType(), operation);
    if (!callable.type) throw FormatException(fmt::format("{} takes no argument.", operation));
    const TypeInfo& parameter = callable.type();
    if (parameter.kind == TypeInfo::Kind::Reference)
        return {&target, operation, AnyRef(resolve(data["with"], parameter))};
    // The argument is read into a temporary of the parameter's own type, so the data is checked
    // while loading and not when the event is raised.
    const std::shared_ptr<void> argument = parameter.create();
    Read(argument.get(), parameter, data["with"]);
    return {&target, operation, parameter.toAny(argument.get())};
}

// With a selector, exactly that component is meant. Without one the object itself is tried first
// and then its components, or, if "on" is absent, those that `Above` reaches.
Object& ObjectReader::findCallTarget(const Value& on, const std::string& operation) const {
    const auto offers = [&](Object& each) { return FindCallable(each.GetType(), operation) != nullptr; };
    const auto [path, selector] = splitSelector(on.IsNull() ? "" : on.As<std::string>());
    SceneObject& object = findObject(path);
    Object* target = selector.empty() ? static_cast<Object*>(&object) : &selectComponent(object, selector);
    if (selector.empty() && !offers(object)) {
        const auto where = on.IsNull() ? SceneObject::Where::Above : SceneObject::Where::Here;
        target = object.FindComponent(where, Inactive::Include, offers);
    }
    // A component chosen by a selector has not been tested yet, so the operation is checked here
    // for all cases.
    if (target && offers(*target)) return *target;
    throw FormatException(fmt::format("Nothing on \"{}\" has the operation \"{}\".", object.Name(), operation));
}

}  // namespace kvr::engine
