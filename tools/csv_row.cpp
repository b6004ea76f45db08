/*
 * Turns one machine's processor profile and topology into a CSV record and its header. CsvRow
 * gathers each column, and takes counts and cache totals from the topology when it covers the
 * whole machine, otherwise from the profile alone. Each value then passes through CsvField, which
 * quotes it when needed. CsvHeader's column names must stay in the same order as the fields CsvRow
 * appends.
 */
#include "tools/csv_row.h"

#include <cstdint>

#include "tools/terminal_text.h"

namespace tools {

namespace {

// A negative value marks an unknown count and becomes an empty field; CsvRow passes -1 to ask for
// one.
std::string Count(int64_t value) { return value < 0 ? std::string() : std::to_string(value); }

// Only caches of this level count, and only if they are not instruction or trace caches and report
// a nonzero size.
bool Counts(const profile::Cache& c, uint8_t level) {
    return c.level == level && c.kind != profile::CacheKind::Instruction && c.kind != profile::CacheKind::Trace &&
           c.sizeKib > 0;
}

// One instance's size (sizes joined by '/' where instances differ) and the total of every instance.
void CacheColumns(const profile::ProcessorProfile& p, const WholeMachine& whole, uint8_t level, std::string& each,
                  std::string& total) {
    const topology::Topology& t = whole.topology;
    uint64_t sum = 0;
    if (t.built && t.cacheCount > 0) {
        for (size_t g = 0; g < t.cacheCount; ++g) {
            const profile::Cache& c = t.caches[g].cache;
            if (!Counts(c, level)) continue;
            const std::string size = std::to_string(c.sizeKib);
            // Each size once, in the order the groups come.
            if (("/" + each + "/").find("/" + size + "/") == std::string::npos) each += (each.empty() ? "" : "/") + size;
            // The size is widened before multiplying, so the product stays in range. Groups of
            // 1280 KiB ×8 and 2048 KiB ×4 give each "1280/2048" and a sum of 18432.
            sum += uint64_t{c.sizeKib} * t.caches[g].instances;
        }
        // The total is filled only when the topology covers the whole machine and leaves no cache
        // out; otherwise it stays empty.
        if (t.wholeMachine && !each.empty() && !t.moreCaches) total = std::to_string(sum);
        return;
    }
    // Without a built topology, the profile's first counting cache of this level gives the size,
    // and the total stays empty.
    for (size_t i = 0; i < p.cacheCount; ++i)
        if (Counts(p.caches[i], level) && each.empty()) each = std::to_string(p.caches[i].sizeKib);
}

}  // namespace

std::string CsvField(const std::string& text) {
    const std::string plain = EscapedBytes(text, ByteEscapes{false, false, false});
    // Only a comma or a quote forces quoting, and inner quotes are doubled: a"b,c becomes
    // "a""b,c".
    if (plain.find_first_of(",\"") == std::string::npos) return plain;
    std::string out = "\"";
    for (const char c : plain) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvHeader() {
    return "file,vendor,brand,microarchitecture,codename,packages,cores,threads,l2_kib,l2_total_kib,l3_kib,"
           "l3_total_kib,isa_level,hypervisor\r\n";
}

std::string CsvRow(const std::string& file, const profile::ProcessorProfile& p, const WholeMachine& whole) {
    const topology::Topology& t = whole.topology;
    const bool entire = t.built && t.wholeMachine;
    std::string l2, l2Total, l3, l3Total;
    CacheColumns(p, whole, 2, l2, l2Total);
    CacheColumns(p, whole, 3, l3, l3Total);
    const char* level = profile::IsaLevelName(p.isa.level);
    // The file name goes through CsvField only; the other fields pass through TerminalText first.
    std::string row = CsvField(file);
    // Fields follow CsvHeader's order. Packages need the whole-machine topology, and cores stay
    // empty on a hybrid processor without it. A hypervisor with an empty name shows as unknown.
    for (const std::string& field :
         {std::string(p.vendor), std::string(p.brand), std::string(p.microarchitecture), std::string(p.codeName),
          Count(entire ? t.packages : -1), Count(entire ? t.cores : (p.hybrid ? -1 : p.cores)),
          Count(entire ? t.threads : p.threads), l2, l2Total, l3, l3Total, std::string(level ? level : ""),
          std::string(p.underHypervisor ? (p.hypervisor[0] ? p.hypervisor : "unknown") : "")})
        row += "," + CsvField(TerminalText(field));
    // Each record ends in CR LF, like the header.
    return row + "\r\n";
}

}  // namespace tools
