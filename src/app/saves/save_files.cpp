/*
 * Names, writes, reads and deletes the files of saved matches. Both path functions build names
 * that `IsMatchFile` recognises when the plain name is a GUID, and reading deletes what it cannot
 * decode.
 */
#include "app/saves/save_files.h"

#include "content/files/file_io.h"
#include "core/ids/guid.h"
#include "core/logging/debug.h"
#include "core/text/strings.h"
#include "engine/base/log.h"
#include "engine/files/files.h"
#include "net/json/json.h"

namespace kvr::app::SaveFiles {

namespace fs = std::filesystem;
namespace File = content::KVRFileIO::File;

namespace {

constexpr const char* legacyPrefix = "SaveGame-";
constexpr const char* extension = ".json";

}  // namespace

fs::path MatchPath(const std::string& name) {
    return saveFolder + name + extension;
}

fs::path LegacyMatchPath(const std::string& legacyName) {
    // "a/b-1" becomes "savedgames/SaveGame-a_b-1.json".
    return MatchPath(legacyPrefix + core::Strings::Replace(legacyName, "/", "_"));
}

// Check this before `ReadOrDiscard` when going through the folder: the metadata file has no
// ".json" ending, and would otherwise be deleted as a damaged match.
bool IsMatchFile(const fs::path& file) {
    const std::string name = file.stem();
    return file.extension() == extension && (name.starts_with(legacyPrefix) || core::Guid::TryParse(name));
}

void Write(const fs::path& file, const std::string& text) {
    engine::Files::CreateFolder(file.parent_path());
    engine::Files::WriteAtomically(file, text);
}

bool Delete(const fs::path& file) {
    if (!File::Exists(file)) return false;
    engine::Log::Guard([&] { File::Delete(file); });
    // Looks again because the guard keeps a failed deletion from reaching the caller.
    return !File::Exists(file);
}

bool DeleteOrThrow(const fs::path& file) {
    if (!File::Exists(file)) return false;
    File::Delete(file);
    return true;
}

bool ReadOrDiscard(const fs::path& file, const engine::TypeInfo& type, void* target) {
    if (!File::Exists(file)) return false;
    try {
        const std::string text = core::Strings::Trim(File::ReadAllText(file));
        if (text.starts_with('{') && net::JSON::TryDeserialize(text, type, target)) return true;
        // Thrown only to reach the handler below, so undecodable text and a failed read are both
        // logged and deleted.
        throw engine::FormatException(file.string() + " holds no " + type.name + ".");
    } catch (...) {
        core::Debug::LogException(std::current_exception());
        Delete(file);
        return false;
    }
}

}  // namespace kvr::app::SaveFiles
