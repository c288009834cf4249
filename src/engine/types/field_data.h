#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/types/type.h"

namespace kvr::engine {

/// Data that does not fit its description. The message names the place: "Draw > Button > onClick: ...".
class DataException : public FormatException {
public:
    using FormatException::FormatException;

    /// Runs `read`; an exception from it leaves as a `DataException` that has `place` in front.
    static void At(std::string_view place, FunctionRef<void()> read);
};

/// Fills described values from dynamic ones. A record is a map of its fields, a list of them in order, or a text
/// when it has such a form; absent fields keep their values. An enumerator is its name or its number.
class DataReader {
public:
    virtual ~DataReader() = default;

    void Read(void* target, const TypeInfo& type, const Value& data);
    /// Reads the members of a map, other than "type", into a record, and runs its after-read hooks.
    void ReadFields(Instance record, const Value::Map& members);

    bool ignoresUnknownFields = false;

protected:
    /// Only a reader that knows a scene can do these two; here they throw.
    virtual void readReference(void* reference, const TypeInfo& type, const Value& data);
    virtual void readWiring(EventBase& event, const Value& data);

private:
    void readRecord(void* target, const TypeInfo& type, const Value& data);
    void readField(void* target, const MemberInfo& field, const Value& data);
    void readMap(void* target, const TypeInfo& type, const Value::Map& entries);
    void readShared(void* target, const TypeInfo& type, const Value& data);
};

/// A described value as a dynamic one: fields in declaration order, enumerators as numbers.
Value WriteData(const void* source, const TypeInfo& type);

/// Copies a described value, with lists and shared records of its own. `repoint` says what each reference becomes.
void CopyData(void* target, const void* source, const TypeInfo& type, FunctionRef<Tracked*(Tracked*)> repoint);

/// Runs a record's after-read hooks.
void FinishReading(Instance record);

/// Plain JSON keyed by field name, for records that are kept in files. Unknown members are passed over.
namespace FieldJson {

template <class T>
std::string Write(const T& record, bool pretty = false) {
    return WriteData(&record, TypeOf<T>()).ToJson(pretty);
}

/// False, with nothing changed, for a blank text. Bad text throws `FormatException`.
bool Overwrite(std::string_view text, Instance record);

template <class T>
bool Overwrite(std::string_view text, T& record) {
    return Overwrite(text, Instance{&record, &TypeOf<T>()});
}

template <class T>
std::optional<T> Read(std::string_view text) {
    T record{};
    return Overwrite(text, record) ? std::optional<T>(std::move(record)) : std::nullopt;
}

}  // namespace FieldJson
}  // namespace kvr::engine
