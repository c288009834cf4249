#pragma once

#include <filesystem>
#include <optional>

#include "engine/drawing/gpu/program_cache.h"

namespace kvr::engine {

/// Links the two shader programs in whichever context is current: from the binary that the driver handed out in an
/// earlier run, where it takes that back, or else from the sources. The shaped program cuts out rounded shapes and
/// masks; the plain one only multiplies texture and colour.
class ProgramLinker {
public:
    /// Where the binary of a program compiled afresh is written.
    enum class Keeping { OnAWorker, AtOnce };

    /// Keeps binaries in `folder` when the driver hands them out. Needs a current context.
    explicit ProgramLinker(const std::filesystem::path& folder);

    bool HandsOutBinaries() const { return cache.has_value(); }
    /// What an earlier run kept of the program, which the driver may still refuse.
    std::optional<ProgramCache::Binary> FindKept(bool shaped) const;
    /// Throws `NotSupportedException` with the driver's reason when it refuses the sources.
    unsigned Link(bool shaped, Keeping keeping) const;
    /// Compiles the program from its sources, retrievable as a binary when the driver hands them out.
    unsigned Compile(bool shaped) const;
    /// Writes the binary of a program that `Compile` made, at once.
    void Keep(bool shaped, const ProgramCache::Binary& binary) const;

    /// None when the driver hands out no binaries.
    static std::optional<ProgramCache::Binary> BinaryOf(unsigned program);
    /// Zero when the driver refuses the binary, as it does one of an older build of itself.
    static unsigned FromBinary(const ProgramCache::Binary& binary);

private:
    /// None when the driver hands out no binaries.
    std::optional<ProgramCache> cache;
};

}  // namespace kvr::engine
