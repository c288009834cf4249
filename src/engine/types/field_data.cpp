/*
 * Converts described values to and from dynamic data, and copies them from one object to another.
 * Reading, writing and copying are recursive walks that switch on the kind of a type and go down
 * through its items and fields, so a new kind concerns all three. The walks reach items and fields
 * through callbacks of the type description, and use the pointers they receive only inside those
 * callbacks. Once a record's fields are filled from a map, a list or a copy, its after-read hooks
 * run last, so they see the finished fields.
 */
#include "engine/types/field_data.h"

#include <fmt/core.h>

#include "engine/types/type_registry.h"

namespace kvr::engine {
namespace {

using Kind = TypeInfo::Kind;
using TypeBuilding::at;

// A number is taken without a look at the enumerators, so one that has no name passes too. A text
// has to equal an enumerator's name exactly, or the read fails.
std::int64_t enumeratorFrom(const TypeInfo& type, const Value& data) {
    if (data.IsInteger()) return data.Integer();
    const auto& name = data.As<std::string>();
    if (const auto* enumerator = type.FindEnumerator(name)) return enumerator->value;
    throw FormatException(fmt::format("{} has no member \"{}\".", type.name, name));
}

/// The keys of a JSON object are texts, whatever they stand for.
Value keyFrom(const TypeInfo& type, const std::string& text) {
    // For an enum, a text that names an enumerator stays a text. Otherwise it is parsed, so the
    // key "3" becomes the number 3, which enumeratorFrom accepts.
    const bool isNumber = type.kind == Kind::Integer || (type.kind == Kind::Enum && !type.FindEnumerator(text));
    return isNumber ? Value::FromJson(text) : Value(text);
}

// Shortcuts are left out because the fields they set are stored themselves; a member without a
// getter has nothing to store.
bool isStored(const MemberInfo& field) {
    return !field.isShortcut && field.CanRead();
}

Value writeField(const void* source, const MemberInfo& field) {
    Value value;
    // The value is converted inside the callback because, for a property, the pointer can lead to
    // a temporary that is gone once Read returns.
    field.Read(source, [&](void* member) { value = WriteData(member, field.type()); });
    return value;
}

// A text form goes before everything else, and the fields are listed only when no special form
// applies.
Value writeRecord(const void* source, const TypeInfo& type) {
    if (type.print) return type.print(source);
    // A rotation is written as its Euler angles, a record of the Vector3 type. readRecord has the
    // matching case, so the two must change together.
    if (&type == &TypeOf<Quaternion>()) {
        const Vector3 angles = ToEuler(at<Quaternion>(source));
        return WriteData(&angles, TypeOf<Vector3>());
    }
    Value::Map members;
    for (const MemberInfo& field : type.Fields()) {
        if (isStored(field)) members[field.name] = writeField(source, field);
    }
    return members;
}

// The items of a tuple are its fields, each with a type of its own, while the other kinds share
// one element type.
Value writeItems(const void* source, const TypeInfo& type) {
    Value::List items;
    if (type.kind == Kind::Tuple) {
        for (const MemberInfo& field : type.Fields()) items.push_back(writeField(source, field));
    } else {
        type.forEach(source, [&](void* item) { items.push_back(WriteData(item, type.element())); });
    }
    if (type.kind != Kind::Optional) return items;
    // An optional is written as its bare item, or as null when it is empty, not as a list.
    return items.empty() ? Value() : items.front();
}

Value writeMap(const void* source, const TypeInfo& type) {
    Value::Map entries;
    type.forEachEntry(source, [&](void* key, void* item) {
        const Value name = WriteData(key, type.key());
        // Keys of a dynamic map are texts, so a key that is not one is stored as its JSON: 3 goes
        // under "3", and keyFrom turns it back when the map is read.
        entries[name.Is<std::string>() ? name.As<std::string>() : name.ToJson()] = WriteData(item, type.element());
    });
    return entries;
}

// Relies on the order of the Kind enumerators: those up to Dynamic are copied by assignment alone.
// A kind that needs a deeper copy has to come after it.
bool isPlain(const TypeInfo& type) {
    return type.kind <= Kind::Dynamic;
}

using Repoint = FunctionRef<Tracked*(Tracked*)>;

// With an assign function the whole object is copied first, which also covers members that have no
// description, and the loop then redoes the fields for which that is not enough. Without one, the
// loop copies every stored field that can also be set.
void copyRecord(void* target, const void* source, const TypeInfo& type, Repoint repoint) {
    if (type.assign) type.assign(target, source);
    for (const MemberInfo& field : type.Fields()) {
        // After a whole assignment a float field is already right, but a list or a reference is
        // not: shared records would belong to both objects, and references would still lead to the
        // source's targets.
        if (!isStored(field) || !field.CanWrite() || (type.assign && isPlain(field.type()))) continue;
        field.Read(source, [&](void* from) {
            field.Write(target, [&](void* to) { CopyData(to, from, field.type(), repoint); });
        });
    }
    FinishReading({target, &type});
}

// Creates an object of the original's actual type, not of the declared one, so a derived record
// keeps its derived fields. An empty pointer, or a type that cannot be created, is assigned
// instead, and then both sides hold the same object.
void copyShared(void* target, const void* source, const TypeInfo& type, Repoint repoint) {
    const Instance original = type.getShared(source);
    if (!original.object || !original.type->create) return type.assign(target, source);
    const std::shared_ptr<void> copy = original.type->create();
    CopyData(copy.get(), original.object, *original.type, repoint);
    // The owner is the pointer to the whole object, while the second part is its address as the
    // declared base, which can differ from the first.
    type.setShared(target, {copy, original.type->CastTo(type.element(), copy.get())});
}

void copyWiring(EventBase& target, const EventBase& source, Repoint repoint) {
    target.wired = source.wired;
    // The calls copied from the source still lead to its objects, so each target goes through
    // repoint, and so does an argument if it holds a reference. Arguments of other types stay as
    // copied.
    for (WiredCall& call : target.wired) {
        call.target = repoint(call.target.GetTracked());
        if (auto* argument = std::any_cast<AnyRef>(&call.argument)) *argument = repoint(argument->GetTracked());
    }
}

}  // namespace

// The first wrap puts a colon before the cause and later ones add places with an arrow. An error
// "bad" under "tint" becomes "tint: bad", and one level up "Button > tint: bad". DataException has
// to be caught first, since the general handler would take it as well.
void DataException::At(std::string_view place, FunctionRef<void()> read) {
    try {
        read();
    } catch (const DataException& error) {
        throw DataException(fmt::format("{} > {}", place, error.what()));
    } catch (const std::exception& error) {
        throw DataException(fmt::format("{}: {}", place, error.what()));
    }
}

void DataReader::Read(void* target, const TypeInfo& type, const Value& data) {
    const auto readItem = [&](const Value& item) {
        type.append(target, [&](void* element) { Read(element, type.element(), item); });
    };
    // Reading replaces the contents of a container instead of adding to them: a list of 1 and 2
    // that reads [3] ends as [3]. Null leaves such a value cleared, so it never reaches the
    // switch.
    if (type.clear) type.clear(target);
    if (type.clear && data.IsNull()) return;
    switch (type.kind) {
        case Kind::Bool:
            return type.setInteger(target, data.As<bool>());
        case Kind::Integer:
            return type.setInteger(target, data.Integer());
        case Kind::Enum:
            return type.setInteger(target, enumeratorFrom(type, data));
        case Kind::Float:
            if (&type == &TypeOf<float>()) return void(at<float>(target) = static_cast<float>(data.Number()));
            return void(at<double>(target) = data.Number());
        case Kind::Text:
            return void(at<std::string>(target) = data.IsNull() ? "" : data.As<std::string>());
        case Kind::Dynamic:
            return void(at<Value>(target) = data);
        case Kind::Optional:
            // The optional was cleared above, so appending one item gives it its value.
            return readItem(data);
        case Kind::List:
            return void(std::ranges::for_each(data.As<Value::List>(), readItem));
        case Kind::Map:
            return readMap(target, type, data.As<Value::Map>());
        case Kind::Shared:
            return readShared(target, type, data);
        case Kind::Reference:
            return readReference(target, type, data);
        case Kind::Event:
            return readWiring(at<EventBase>(target), data);
        case Kind::Tuple:
        case Kind::Record:
            return readRecord(target, type, data);
    }
}

// Members are applied in the order of the map, not of the declaration. A "type" entry sets the
// field of that name if the record has one; otherwise it is passed over, as readShared uses it to
// choose the class.
void DataReader::ReadFields(Instance record, const Value::Map& members) {
    for (const auto& [name, data] : members) {
        if (const MemberInfo* field = record.type->FindField(name)) {
            readField(record.object, *field, data);
        } else if (!ignoresUnknownFields && name != "type") {
            throw FormatException(fmt::format("{} has no field \"{}\".", record.type->name, name));
        }
    }
    FinishReading(record);
}

void DataReader::readRecord(void* target, const TypeInfo& type, const Value& data) {
    if (&type == &TypeOf<Quaternion>()) {
        Vector3 angles;
        Read(&angles, TypeOf<Vector3>(), data);
        at<Quaternion>(target) = FromEuler(angles);
    } else if (type.parse && data.Is<std::string>()) {
        // The parser sets the whole value at once, and no after-read hooks run on this path.
        type.parse(target, data.As<std::string>());
    } else if (const auto* items = data.TryAs<Value::List>()) {
        const std::vector<MemberInfo>& fields = type.Fields();
        // The length is checked before the first write, so a list that is too long changes no
        // field. A shorter one is accepted: [1, 2] for a Rect sets x and y and leaves width and
        // height alone.
        if (items->size() > fields.size()) {
            throw FormatException(fmt::format("{} takes at most {} values.", type.name, fields.size()));
        }
        for (std::size_t i = 0; i < items->size(); ++i) readField(target, fields[i], (*items)[i]);
        FinishReading({target, &type});
    } else {
        ReadFields({target, &type}, data.As<Value::Map>());
    }
}

// For a property, Write passes a copy of the current value and then calls the setter, so a nested
// record with absent members keeps the values it had.
void DataReader::readField(void* target, const MemberInfo& field, const Value& data) {
    DataException::At(field.name,
                      [&] { field.Write(target, [&](void* member) { Read(member, field.type(), data); }); });
}

void DataReader::readMap(void* target, const TypeInfo& type, const Value::Map& entries) {
    for (const auto& [name, data] : entries) {
        DataException::At(name, [&] {
            type.insert(target, [&](void* key, void* item) {
                Read(key, type.key(), keyFrom(type.key(), name));
                Read(item, type.element(), data);
            });
        });
    }
}

// The data may name a derived class in "type", unless the declared class has a field of that name,
// in which case the entry is plain data and the declared class is created. The class found must be
// creatable and derive from the declared one, or the cast below would have no result.
void DataReader::readShared(void* target, const TypeInfo& type, const Value& data) {
    const TypeInfo& declared = type.element();
    const auto* name = declared.FindField("type") ? nullptr : data["type"].TryAs<std::string>();
    const TypeInfo* actual = name ? Types::Find(*name) : &declared;
    if (!actual || !actual->create || !actual->IsA(declared)) {
        throw FormatException(fmt::format("\"type\" must name a kind of {}.", declared.name));
    }
    const std::shared_ptr<void> object = actual->create();
    // The object is filled before it is handed over, so the target never receives one whose
    // reading failed.
    Read(object.get(), *actual, data);
    type.setShared(target, {object, actual->CastTo(declared, object.get())});
}

void DataReader::readReference(void*, const TypeInfo&, const Value&) {
    throw NotSupportedException("References can be read only from scenes, templates and assets.");
}

void DataReader::readWiring(EventBase&, const Value&) {
    throw NotSupportedException("Events can be wired only in scenes and templates.");
}

Value WriteData(const void* source, const TypeInfo& type) {
    switch (type.kind) {
        case Kind::Bool:
            return at<bool>(source);
        case Kind::Integer:
        case Kind::Enum: {
            const std::int64_t number = type.getInteger(source);
            // Numbers that fit an int are stored as one, and larger ones keep 64 bits: 5 becomes
            // an int, 3000000000 does not.
            return std::in_range<int>(number) ? Value(static_cast<int>(number)) : Value(number);
        }
        case Kind::Float:
            return &type == &TypeOf<float>() ? Value(at<float>(source)) : Value(at<double>(source));
        case Kind::Text:
            return at<std::string>(source);
        case Kind::Dynamic:
            return at<Value>(source);
        case Kind::Optional:
        case Kind::List:
        case Kind::Tuple:
            return writeItems(source, type);
        case Kind::Map:
            return writeMap(source, type);
        case Kind::Shared: {
            const Instance held = type.getShared(source);
            // The held object is written by its actual type, so derived fields are included, but
            // the name of that type is not added. An empty pointer gives null.
            return held.object ? WriteData(held.object, *held.type) : Value();
        }
        case Kind::Record:
            return writeRecord(source, type);
        case Kind::Reference:
        case Kind::Event:
            break;
    }
    // The exception passes through writeRecord, so one stored field of these kinds makes the whole
    // record fail.
    throw NotSupportedException("References and events have no form as plain data.");
}

void CopyData(void* target, const void* source, const TypeInfo& type, Repoint repoint) {
    if (isPlain(type)) return type.assign(target, source);
    // The target is emptied before the source is walked, so the two must not be the same object.
    if (type.clear) type.clear(target);
    switch (type.kind) {
        case Kind::Optional:
        case Kind::List:
            return type.forEach(source, [&](void* from) {
                type.append(target, [&](void* to) { CopyData(to, from, type.element(), repoint); });
            });
        case Kind::Map:
            return type.forEachEntry(source, [&](void* fromKey, void* from) {
                type.insert(target, [&](void* toKey, void* to) {
                    CopyData(toKey, fromKey, type.key(), repoint);
                    CopyData(to, from, type.element(), repoint);
                });
            });
        case Kind::Shared:
            return copyShared(target, source, type, repoint);
        case Kind::Reference:
            // The target receives whatever repoint returns for the source's object, not the
            // source's reference itself.
            return void(type.setReference(target, repoint(type.getReference(source).GetTracked())));
        case Kind::Event:
            return copyWiring(at<EventBase>(target), at<EventBase>(source), repoint);
        default:
            return copyRecord(target, source, type, repoint);
    }
}

void FinishReading(Instance record) {
    // A hook is kept as an operation without parameters, so writing to it just calls it, and the
    // callback has nothing to fill. Hooks of base classes come first in the list.
    for (const MemberInfo& hook : record.type->AfterRead()) hook.Write(record.object, [](void*) {});
}

// The text is parsed before the record is touched, so malformed JSON changes nothing. If a member
// does not fit later on, the members applied before it keep their new values, and the message
// starts with the record's type name.
bool FieldJson::Overwrite(std::string_view text, Instance record) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return false;
    const Value data = Value::FromJson(text);
    DataReader reader;
    reader.ignoresUnknownFields = true;
    DataException::At(record.type->name, [&] { reader.ReadFields(record, data.As<Value::Map>()); });
    return true;
}

}  // namespace kvr::engine
