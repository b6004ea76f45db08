// One machine as one row of comma-separated values (RFC 4180: fields with a comma, a quote or a line
// break are quoted, quotes doubled; records end in CR LF), with a header row that names the columns.
#pragma once

#include <string>

#include "cpuinfo/profile/profile.h"
#include "tools/whole_machine.h"

namespace tools {

// A field as RFC 4180 writes it, with control characters written as \xNN first so that a record stays
// one line. Texts from the processor (brand, vendor, ...) go in as the text report shows them (bytes
// from 0x7F up as \xNN too), so they are plain ASCII whatever a dump holds; file names go in as given.
std::string CsvField(const std::string& text);

// The header row: file, vendor, brand, microarchitecture, codename, packages, cores, threads, l2_kib,
// l2_total_kib, l3_kib, l3_total_kib, isa_level, hypervisor.
std::string CsvHeader();

// The machine's row. Unknown values are empty fields. Counts are the whole machine's where every
// logical processor was read, else what the one processor's leaves state (packages empty). A cache's
// size is one instance's in KiB (the sizes joined by '/' where instances differ, as on a hybrid
// processor) and the total of every instance where every logical processor was read.
std::string CsvRow(const std::string& file, const profile::ProcessorProfile& p, const WholeMachine& whole);

}  // namespace tools
