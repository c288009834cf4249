/*
 * Finds the asset or template at a path, makes it once and afterwards hands out the same object
 * through its instance id. LoadOrThrow tries a JSON document first, which ObjectReader builds and
 * fills, and then the registered decoders. Both ways run through `once`, which does the
 * remembering and limits how deeply files may load each other. BuildScene goes past that memory
 * and builds new roots on each call, though the parsed documents behind it may be reused.
 */
#include "engine/assets/asset_library.h"

#include "engine/assets/object_reader.h"
#include "engine/assets/resources.h"
#include "engine/assets/reuse.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "engine/scene/world.h"

namespace kvr::engine {
namespace {

constexpr int maxNesting = 32;

struct Format {
    std::string extension;
    const TypeInfo* type;
    AssetDecoder decode;
};

struct Formats {
    Formats() {
        // The empty extension takes a path exactly as written, so a text asset can be loaded from
        // a file with an ending that is not listed, such as "notes.md".
        for (const char* extension : {"", ".txt", ".json", ".cfg", ".xml", ".bytes"}) {
            all.push_back({extension, &TypeOf<TextAsset>(), [](const std::string&, std::string bytes) {
                               return Asset::Create<TextAsset>(std::move(bytes));
                           }});
        }
    }

    std::vector<Format> all;
};

std::string withExtension(const std::string& path, const std::string& extension) {
    return path.ends_with(extension) ? path : path + extension;
}

std::string nameOf(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

}  // namespace

void RegisterAssetFormat(std::string extension, const TypeInfo& type, AssetDecoder decode) {
    auto& formats = Global<Formats>::Get().all;
    // Formats are tried from the front, so a new one goes before the built-in text formats.
    // Otherwise "a.png" asked for as a plain Object would match the empty extension and come back
    // as text.
    formats.insert(formats.begin(), {std::move(extension), &type, std::move(decode)});
}

Ref<Object> AssetLibrary::Load(const std::string& path, const TypeInfo& reference) {
    try {
        return LoadOrThrow(path, reference);
    } catch (const DataException& error) {
        Log::Error(error.what());
        return nullptr;
    }
}

Ref<Object> AssetLibrary::LoadOrThrow(const std::string& path, const TypeInfo& reference) {
    const TypeInfo& wanted = reference.element();
    const std::string file = withExtension(path, ".json");
    // A request for text skips this step, so a ".json" file then yields its raw text. A document
    // that holds nothing fitting does not end the search either: the decoders are tried next.
    if (&wanted != &TypeOf<TextAsset>() && Contains(file)) {
        if (Ref<Object> found = AsReferenced(loadDocument(file, wanted).Get(), reference)) return found;
    }
    return loadDecoded(path, wanted);
}

Ref<Object> AssetLibrary::loadDecoded(const std::string& path, const TypeInfo& wanted) {
    for (const Format& format : Global<Formats>::Get().all) {
        const std::string file = withExtension(path, format.extension);
        if (!(&wanted == &TypeOf<Object>() || format.type->IsA(wanted)) || !Contains(file)) continue;
        // The type's name is part of the key because one file may be decoded into several classes,
        // each with an object of its own.
        return once(file + ":" + format.type->name, file, [&](auto keep) {
            const Ref<Asset> asset = format.decode(file, files->Read(file));
            asset->SetName(nameOf(file));
            keep(*asset);
        });
    }
    return nullptr;
}

Ref<Object> AssetLibrary::loadDocument(const std::string& file, const TypeInfo& wanted) {
    return once(file, file, [&](auto keep) {
        const Value data = ExpandFile(*this, file);
        ObjectReader reader(*this);
        // Without a "type" the document is a template, which cannot be an asset. Nothing is kept,
        // so `once` returns null.
        if (data["type"].IsNull() && wanted.IsA(TypeOf<Asset>())) return;
        if (data["type"].IsNull()) {
            keep(reader.Build(data, nameOf(file)));
        } else {
            keep(reader.BuildAsset(data, TypeOf<Asset>(), nameOf(file)));
        }
        reader.Fill();
    });
}

Ref<Object> AssetLibrary::once(const std::string& key, const std::string& file,
                               FunctionRef<void(FunctionRef<void(Object&)>)> make) {
    // An id alone does not prove that the object still exists. If the world no longer finds it,
    // the asset is made again and the new id replaces the old one.
    const auto kept = [&] { return loaded.contains(key) ? World::Get().Find(loaded.at(key)) : nullptr; };
    if (Object* object = kept()) return object;
    ++nesting;
    const ScopeGuard unnest([this] { --nesting; });
    DataException::At(file, [&] {
        // Files that are still loading count, not files loaded in total: a chain of 32 passes and
        // the 33rd throws. The guard lowers the count on exceptions too.
        if (nesting > maxNesting) throw FormatException("The files refer to each other too deeply.");
        // Kept before its fields are filled, so that files may refer to each other.
        make([&](Object& object) { loaded[key] = object.InstanceID(); });
    });
    return kept();
}

std::vector<Ref<SceneObject>> AssetLibrary::BuildScene(const std::string& file) {
    std::vector<Ref<SceneObject>> roots;
    DataException::At(file, [&] {
        const Value scene = ExpandFile(*this, file);
        if (scene.As<Value::Map>().size() != 1 || !scene["children"].Is<Value::List>()) {
            throw FormatException("A scene holds a list of \"children\" and nothing else.");
        }
        ObjectReader reader(*this);
        for (const Value& root : scene["children"].As<Value::List>()) roots.push_back(reader.Build(root, "Object"));
        // Runs after all roots are built, so that a field in one root may refer to an object in
        // another.
        reader.Fill();
    });
    return roots;
}

Value AssetLibrary::Document(const std::string& file) {
    if (const Value* parsed = documents.TryGet(file)) return *parsed;
    // The package has no further fallback, so a file missing there reaches Read, which throws.
    if (!Contains(file) && this != &Resources::Package()) return Resources::Package().Document(file);
    Value parsed = Value::FromJson(files->Read(file));
    return documents[file] = std::move(parsed);
}

void AssetLibrary::DestroyLoaded() {
    // The map is emptied first, so a lookup made during the destruction does not come upon the old
    // entries.
    for (const auto& [key, id] : std::exchange(loaded, {})) DestroyImmediate(World::Get().Find(id));
}

}  // namespace kvr::engine
