// Machine files: text that describes a simulated machine. Reads the native format (CPUID, MSR and SET
// lines, a superset of the common raw CPUID dump lines) and two other common dump formats, recognised
// from the content. The rest of a dump's text is ignored.
//
// Logical processors: a file may hold several, each a block after a header (`Logical CPU #n`, `CPU n:`,
// `CPU#n AffMask`). The first block present is processor 0 of the file, whatever its header's number
// (a dump that begins at `Logical CPU #1` loads that processor); leaf lines before any header belong
// to processor 0 too; each later block is the next processor. A leaf a block omits reads as zeros on
// that processor. A folder of one file per processor (`pu0`, `pu1`, ... with `mask eax ebx ecx edx =>
// eax ebx ecx edx` lines) is a machine too, its processors in the order of the files' numbers. A file
// must give CPUID leaf 0 for processor 0 (unless it says `SET cpuid = 0`), or it is refused: without
// it there is no vendor and no maximum leaf to identify. At most 8,192 logical processors.
#pragma once

#include <string>

#include "cpuinfo/api/export.h"
#include "platform/simulated_machine.h"

namespace platform {

// Loads the file (or folder of per-processor files) at path into machine. On failure returns false,
// leaves a one-line message naming the file (and the line, for a malformed line) in error, and the
// machine in an unspecified state.
CPUTYPE_API bool LoadMachineFile(const std::string& path, SimulatedMachine& machine, std::string& error);
// The same for a path a folder's listing just said is a regular file (a search of folders found it),
// when listedAsFile: opened without asking for its type first.
CPUTYPE_API bool LoadMachineFile(const std::string& path, SimulatedMachine& machine, std::string& error,
                                 bool listedAsFile);

// The same for text already in memory; name stands for the file in messages.
CPUTYPE_API bool ParseMachineText(const std::string& text, const std::string& name, SimulatedMachine& machine,
                                  std::string& error);

}  // namespace platform
