// The whole report of one machine as JSON - {"items", "fields", "processor", "labels", "unknown"}, what
// cpureport --json prints and --jsonl folds onto one line - written by the library from one
// identification, without the heap. The processor profile's fields are one list (ProfileLines): the
// JSON is written from it here, and cpureport's text section reads the same list, so the two cannot
// show different fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpuinfo/api/cputype.h"
#include "cpuinfo/cpu_info.h"
#include "cpuinfo/info_items.h"
#include "cpuinfo/profile/profile.h"
#include "cpuinfo/topology/topology.h"

namespace cputype {

class JsonWriter;

// One information item as queried: its row, GetInfo's text, and whether its figure is unknown.
struct ReportItem {
    const InfoItemRow* row = nullptr;
    const char* text = "";
    bool unknown = false;
};

// What the library needs to know of the whole machine: every logical processor read and the topology
// built from them (null when the machine was not read).
struct ReportMachine {
    const topology::CaptureResult* capture = nullptr;
    const topology::Topology* topology = nullptr;
    const topology::LogicalProcessorRow* rows = nullptr;
    const platform::LogicalProcessorId* ids = nullptr;
    size_t rowCount = 0;
    int64_t systemProcessors = -1;             // the operating system's count; -1 where unknown
    int32_t statedPerPackage = profile::kUnknown;  // what the first processor's leaves state per package
};

// One identification: the record as construction left it, the profile, the whole machine, the items
// in query order, and how the items are labelled (null, or a null answer: the item table's name).
struct ReportSource {
    const CCpuInfo* record = nullptr;
    const profile::ProcessorProfile* processor = nullptr;
    ReportMachine machine;
    const ReportItem* items = nullptr;
    size_t itemCount = 0;
    const char* (*label)(int32_t code) = nullptr;
    // Written first as "file" (JSON Lines); null for none.
    const char* file = nullptr;
    // One line without layout (JSON Lines), else indented, ending in a line feed.
    bool oneLine = false;
};

// The document through a sink, or into a buffer with snprintf's length semantics (returns the whole
// length without the terminator; at most size bytes written, terminated when size > 0).
void WriteReportJson(const ReportSource& source, Sink sink, void* context) noexcept;
size_t WriteReportJson(const ReportSource& source, char* buffer, size_t size) noexcept;
// The "processor" object alone, its nested lines indented by indent blanks; machine may be null.
void WriteProfileJson(const profile::ProcessorProfile& p, const ReportMachine* machine, size_t indent, Sink sink,
                      void* context) noexcept;

namespace report {

// One value of the profile. An absent value is null in the JSON and its own word in the text.
struct Value {
    enum class Kind : uint8_t { Absent, Text, Number, Hex, Real, Flag };
    Kind kind = Kind::Absent;
    const char* text = "";     // Text
    int64_t number = 0;        // Number, Hex
    double real = 0.0;         // Real, shown with three decimals
    bool flag = false;         // Flag
    const char* absent = "unknown";
};

// A field of the profile: its JSON key and its value.
struct ProfileField {
    const char* key;
    Value (*value)(const profile::ProcessorProfile&);
};

// A field of one cache. The text report writes its value between `before` and `after` ("16" as
// "16-way"); a null `before` means the field is part of the cache's label instead (level and kind).
struct CacheField {
    const char* key;
    Value (*value)(const profile::Cache&);
    const char* before;
    const char* after;
};

// How a line of the text report shows its fields.
enum class Shape : uint8_t {
    Fields,    // the fields' values on one line, joined by `joiner`
    Caches,    // one line per cache ("caches": an array of objects of CacheFields())
    Features,  // the feature names, wrapped ("features": an array of names)
    Custom,    // lines and a JSON value of their own (structured values: lists, objects); the text
               // report has a writer for each such key
};

// One line of the text report and the JSON keys it stands for. The lines, in order, are the profile.
struct Line {
    const char* label;
    Shape shape;
    ProfileField fields[3];
    const char* joiner;
    // Shape::Custom: the JSON value of fields[0].key (nested lines indented by indent blanks).
    void (*json)(const profile::ProcessorProfile&, JsonWriter&, size_t indent);
};

// The lines in order, and the fields of one cache.
Items<Line> ProfileLines();
Items<CacheField> CacheFields();

// An absent value, shown as `word` in the text report; a number, absent when unknown.
Value Absent(const char* word = "unknown");
Value NumberOf(int32_t number, const char* absentWord = "unknown");

// The name of an XSAVE state component, or null where the table has none.
const char* XsaveComponentName(uint8_t index);

}  // namespace report

}  // namespace cputype
