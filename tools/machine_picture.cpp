#include "tools/machine_picture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "tools/html_report.h"

namespace tools {

namespace {

using topology::CoreType;

// Drawing measures, in pixels.
constexpr int kPad = 6;          // inside a box, around its contents
constexpr int kGap = 6;          // between boxes side by side
constexpr int kLine = 14;        // one line of text
constexpr int kCharWidth = 7;    // a character of the 11-pixel sans-serif text, generously
constexpr int kThreadWidth = 46;
constexpr int kThreadHeight = 18;
constexpr int kMaxRowWidth = 1180;  // boxes wrap onto a new row beyond this width
constexpr int kMargin = 12;
// Larger machines fold runs of identical cores: the first kFoldAfter are drawn, the rest become one
// "x N" box.
constexpr size_t kLegibleProcessors = 256;
constexpr size_t kFoldAfter = 2;

// One core: its logical processors (indices into the whole machine's rows) and kind.
struct Core {
    uint32_t package, die, id;
    CoreType type;
    std::vector<size_t> threads;
    std::vector<std::string> privateCaches;  // "L1d 48 KiB", the caches that serve this core alone
};

// A box of the picture: a core, a cache instance, a die or a package, holding the boxes inside it.
struct Box {
    enum class Kind : uint8_t { Package, Die, Cache, Core, Folded } kind;
    std::vector<std::string> lines;  // label lines
    size_t first = 0, last = 0;      // the cores it holds, in layout order (inclusive)
    std::vector<Box> children;
    int level = 0;                   // for caches: the cache level (colour)
    const Core* core = nullptr;      // for cores
    // Layout.
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> offsets;  // each child's position inside this box
};

std::string KindName(CoreType type) {
    switch (type) {
        case CoreType::Performance: return "P-core";
        case CoreType::Efficiency: return "E-core";
        case CoreType::LowPowerEfficiency: return "LP E-core";
        case CoreType::None: break;
    }
    return "Core";
}

std::string CacheName(const profile::Cache& c) {
    const char* kind = c.kind == profile::CacheKind::Data          ? "d"
                       : c.kind == profile::CacheKind::Instruction ? "i"
                       : c.kind == profile::CacheKind::Trace       ? " trace"
                                                                   : "";
    const std::string size = c.sizeKib == 0 ? std::string("unknown size")
                             : c.kind == profile::CacheKind::Trace ? std::to_string(c.sizeKib) + "K uops"
                                                                   : CacheSizeText(c.sizeKib);
    return "L" + std::to_string(c.level) + kind + " " + size;
}

bool Serves(const topology::CacheGroup& group, size_t processor) {
    if (group.moreRanges) return true;  // the runs did not all fit: judged by the kind of core below
    for (size_t r = 0; r < group.rangeCount; ++r)
        if (processor >= group.ranges[r].first && processor <= group.ranges[r].last) return true;
    return false;
}

// The cores in layout order: by package, die, core number.
std::vector<Core> CoresOf(const WholeMachine& whole) {
    std::vector<Core> cores;
    const size_t count = whole.rows.size();
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    auto key = [&](size_t i) {
        const topology::LogicalProcessorRow& r = whole.rows[i];
        // A processor without identifiers is a core of its own, after the identified ones.
        if (!r.identified) return std::make_tuple(uint32_t{0xFFFFFFFF}, uint32_t{0}, static_cast<uint32_t>(i), uint32_t{0});
        return std::make_tuple(r.package == topology::kNone ? 0 : r.package, r.die == topology::kNone ? 0 : r.die,
                               r.core == topology::kNone ? static_cast<uint32_t>(i) : r.core,
                               r.thread == topology::kNone ? 0 : r.thread);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    for (size_t i : order) {
        const auto k = key(i);
        if (cores.empty() || cores.back().package != std::get<0>(k) || cores.back().die != std::get<1>(k) ||
            cores.back().id != std::get<2>(k))
            cores.push_back(Core{std::get<0>(k), std::get<1>(k), std::get<2>(k), whole.rows[i].coreType, {}, {}});
        cores.back().threads.push_back(i);
    }
    return cores;
}

// A way of grouping cores into boxes: the instances of a shared cache, the dies, the packages. Each
// instance is a run of cores in layout order.
struct Grouping {
    Box::Kind kind;
    int level;
    std::string label;                          // the label of every instance
    std::vector<std::pair<size_t, size_t>> runs;  // first and last core of each instance
    size_t coresEach;                           // for ordering: smaller groupings nest inside larger ones
};

// The instances of each shared cache; private caches go onto their cores.
std::vector<Grouping> CacheGroupings(const WholeMachine& whole, std::vector<Core>& cores) {
    std::vector<Grouping> groupings;
    const topology::Topology& t = whole.topology;
    for (size_t g = 0; g < t.cacheCount; ++g) {
        const topology::CacheGroup& group = t.caches[g];
        std::vector<size_t> served;
        for (size_t c = 0; c < cores.size(); ++c) {
            const bool kindFits = group.coreType == CoreType::None || cores[c].type == group.coreType;
            if (kindFits && Serves(group, cores[c].threads.front())) served.push_back(c);
        }
        if (served.empty() || group.instances == 0) continue;
        const size_t each = std::max<size_t>(1, (served.size() + group.instances - 1) / group.instances);
        const std::string name = CacheName(group.cache);
        if (each == 1) {
            for (size_t c : served) cores[c].privateCaches.push_back(name);
            continue;
        }
        Grouping grouping{Box::Kind::Cache, group.cache.level, name, {}, each};
        // Runs of `each` served cores that follow one another in layout order, never across a package.
        size_t start = 0;
        for (size_t i = 1; i <= served.size(); ++i) {
            const bool breaks = i == served.size() || served[i] != served[i - 1] + 1 || i - start == each ||
                                cores[served[i]].package != cores[served[start]].package;
            if (!breaks) continue;
            grouping.runs.push_back({served[start], served[i - 1]});
            start = i;
        }
        groupings.push_back(std::move(grouping));
    }
    return groupings;
}

// Runs of cores that share a package (and a die, with dies).
Grouping PlaceGrouping(const std::vector<Core>& cores, bool dies) {
    Grouping grouping{dies ? Box::Kind::Die : Box::Kind::Package, 0, "", {}, 0};
    size_t start = 0;
    for (size_t i = 1; i <= cores.size(); ++i) {
        if (i < cores.size() && cores[i].package == cores[start].package && (!dies || cores[i].die == cores[start].die))
            continue;
        grouping.runs.push_back({start, i - 1});
        grouping.coresEach = std::max(grouping.coresEach, i - start);
        start = i;
    }
    return grouping;
}

// Wraps the boxes into the grouping's instances where each box lies wholly inside one instance; an
// instance that holds exactly one box adds its label to that box instead. A grouping that cuts through
// a box does not nest: false.
bool Wrap(std::vector<Box>& boxes, const Grouping& grouping, const std::vector<Core>& cores) {
    for (const Box& box : boxes) {
        for (const auto& run : grouping.runs) {
            const bool overlaps = box.first <= run.second && run.first <= box.last;
            const bool inside = run.first <= box.first && box.last <= run.second;
            if (overlaps && !inside) return false;
        }
    }
    std::vector<Box> wrapped;
    size_t next = 0;
    for (const auto& run : grouping.runs) {
        while (next < boxes.size() && boxes[next].last < run.first) wrapped.push_back(std::move(boxes[next++]));
        Box instance{grouping.kind, {}, run.first, run.second, {}, grouping.level, nullptr, 0, 0, {}};
        while (next < boxes.size() && boxes[next].last <= run.second) instance.children.push_back(std::move(boxes[next++]));
        if (instance.children.empty()) continue;
        const Core& core = cores[run.first];
        std::string label = grouping.kind == Box::Kind::Package ? "Package " + std::to_string(core.package)
                            : grouping.kind == Box::Kind::Die   ? "Die " + std::to_string(core.die)
                                                                : grouping.label;
        if (instance.children.size() == 1 && instance.children[0].first == run.first &&
            instance.children[0].last == run.second && grouping.kind == Box::Kind::Cache &&
            instance.children[0].kind != Box::Kind::Core) {
            instance.children[0].lines.push_back(label);
            wrapped.push_back(std::move(instance.children[0]));
            continue;
        }
        instance.lines.push_back(label);
        wrapped.push_back(std::move(instance));
    }
    while (next < boxes.size()) wrapped.push_back(std::move(boxes[next++]));
    boxes = std::move(wrapped);
    return true;
}

std::string CoreLabel(const Core& core) { return KindName(core.type) + " " + std::to_string(core.id); }

// What makes two boxes look alike, numbers of cores and processors aside.
std::string Likeness(const Box& box) {
    std::string text = std::to_string(static_cast<int>(box.kind)) + "|";
    if (box.core) {
        text += KindName(box.core->type) + "|" + std::to_string(box.core->threads.size());
        for (const std::string& c : box.core->privateCaches) text += "|" + c;
    } else if (box.kind == Box::Kind::Cache) {
        for (const std::string& line : box.lines) text += line + "|";
    }
    for (const Box& child : box.children) text += "(" + Likeness(child) + ")";
    return text;
}

// Runs of identical sibling cores: the first kFoldAfter are drawn, the rest become one "x N" box.
void Fold(Box& box) {
    for (Box& child : box.children) Fold(child);
    std::vector<Box> folded;
    size_t i = 0;
    while (i < box.children.size()) {
        const bool core = box.children[i].kind == Box::Kind::Core;
        const std::string likeness = Likeness(box.children[i]);
        size_t j = i + 1;
        while (core && j < box.children.size() && Likeness(box.children[j]) == likeness) ++j;
        const size_t run = j - i;
        for (size_t k = i; k < i + std::min(run, kFoldAfter); ++k) folded.push_back(std::move(box.children[k]));
        if (run > kFoldAfter) {
            Box more{Box::Kind::Folded, {"x " + std::to_string(run - kFoldAfter), "more cores", "like these"},
                     box.children[i + kFoldAfter].first, box.children[j - 1].last, {}, 0, nullptr, 0, 0, {}};
            folded.push_back(std::move(more));
        }
        i = j;
    }
    box.children = std::move(folded);
}

int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * kCharWidth; }

void Measure(Box& box) {
    int labelWidth = 0;
    for (const std::string& line : box.lines) labelWidth = std::max(labelWidth, TextWidth(line));
    int top = kPad + static_cast<int>(box.lines.size()) * kLine;
    int contentWidth = labelWidth;
    if (box.core) {
        for (const std::string& c : box.core->privateCaches) contentWidth = std::max(contentWidth, TextWidth(c));
        top += static_cast<int>(box.core->privateCaches.size()) * kLine + 2;
        // Threads in rows of up to four.
        const int perRow = std::min<int>(4, static_cast<int>(box.core->threads.size()));
        const int rows = (static_cast<int>(box.core->threads.size()) + 3) / 4;
        contentWidth = std::max(contentWidth, perRow * kThreadWidth + (perRow - 1) * 2);
        box.width = contentWidth + 2 * kPad;
        box.height = top + rows * (kThreadHeight + 2) + kPad;
        return;
    }
    // Children left to right, wrapping onto new rows.
    int x = 0, y = top + 2, rowHeight = 0, widest = 0;
    for (Box& child : box.children) {
        Measure(child);
        if (x > 0 && x + child.width > kMaxRowWidth) {
            y += rowHeight + kGap;
            x = 0;
            rowHeight = 0;
        }
        box.offsets.push_back({kPad + x, y});
        x += child.width + kGap;
        widest = std::max(widest, x - kGap);
        rowHeight = std::max(rowHeight, child.height);
    }
    box.width = std::max(labelWidth, widest) + 2 * kPad;
    box.height = y + rowHeight + kPad;
}

const char* Fill(const Box& box) {
    switch (box.kind) {
        case Box::Kind::Package: return "#eeeeee";
        case Box::Kind::Die: return "#e3ebf5";
        case Box::Kind::Cache: return box.level >= 3 ? "#f8eccb" : box.level == 2 ? "#f3dcb8" : "#efd2a8";
        case Box::Kind::Folded: return "#ffffff";
        case Box::Kind::Core: break;
    }
    if (box.core && box.core->type == CoreType::Efficiency) return "#e6ddf2";
    if (box.core && box.core->type == CoreType::LowPowerEfficiency) return "#f0dde8";
    return "#d9ecd6";
}

void Text(std::string& out, int x, int y, const std::string& text, const char* extra = "") {
    out += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"" + extra + ">" + XmlText(text) + "</text>\n";
}

void Draw(const Box& box, int x, int y, std::string& out) {
    out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(box.width) +
           "\" height=\"" + std::to_string(box.height) + "\" rx=\"3\" fill=\"" + Fill(box) + "\"" +
           (box.kind == Box::Kind::Folded ? " stroke-dasharray=\"4 3\"" : "") + "/>\n";
    int line = y + kPad + 10;
    for (const std::string& text : box.lines) {
        Text(out, x + kPad, line, text, box.kind == Box::Kind::Package || box.kind == Box::Kind::Die ? " font-weight=\"bold\"" : "");
        line += kLine;
    }
    if (box.core) {
        for (const std::string& cache : box.core->privateCaches) {
            Text(out, x + kPad, line, cache, " fill=\"#5a4a2a\"");
            line += kLine;
        }
        int ty = line - 10 + 2;
        for (size_t t = 0; t < box.core->threads.size(); ++t) {
            const int tx = x + kPad + static_cast<int>(t % 4) * (kThreadWidth + 2);
            const int row = ty + static_cast<int>(t / 4) * (kThreadHeight + 2);
            const size_t index = box.core->threads[t];
            out += "<rect class=\"pu\" x=\"" + std::to_string(tx) + "\" y=\"" + std::to_string(row) + "\" width=\"" +
                   std::to_string(kThreadWidth) + "\" height=\"" + std::to_string(kThreadHeight) + "\" fill=\"#ffffff\"/>\n";
            Text(out, tx + 4, row + 13, "PU " + std::to_string(index));
        }
        return;
    }
    for (size_t c = 0; c < box.children.size(); ++c)
        Draw(box.children[c], x + box.offsets[c].first, y + box.offsets[c].second, out);
}

std::string Plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string MachinePicture(const profile::ProcessorProfile& p, const WholeMachine& whole) {
    std::vector<Core> cores = CoresOf(whole);
    std::vector<Grouping> groupings = CacheGroupings(whole, cores);
    groupings.push_back(PlaceGrouping(cores, true));
    groupings.push_back(PlaceGrouping(cores, false));
    // Smaller groupings nest inside larger ones; a die inside a cache that spans several dies.
    std::stable_sort(groupings.begin(), groupings.end(),
                     [](const Grouping& a, const Grouping& b) { return a.coresEach < b.coresEach; });

    std::vector<Box> boxes;
    for (size_t c = 0; c < cores.size(); ++c)
        boxes.push_back(Box{Box::Kind::Core, {CoreLabel(cores[c])}, c, c, {}, 0, &cores[c], 0, 0, {}});
    std::vector<std::string> unnested;
    for (const Grouping& grouping : groupings) {
        // One die per package says nothing a package does not.
        if (grouping.kind == Box::Kind::Die && grouping.runs.size() == PlaceGrouping(cores, false).runs.size()) continue;
        if (!Wrap(boxes, grouping, cores)) unnested.push_back(grouping.label);
    }
    Box machine{Box::Kind::Folded, {}, 0, cores.empty() ? 0 : cores.size() - 1, std::move(boxes), 0, nullptr, 0, 0, {}};
    if (whole.rows.size() > kLegibleProcessors) Fold(machine);

    // The title: the processor, then the machine in numbers.
    std::vector<std::string> title;
    title.push_back(p.brand[0] ? p.brand : (p.vendor[0] ? p.vendor : "Unknown processor"));
    std::string names = p.microarchitecture;
    if (p.codeName[0]) names += std::string(names.empty() ? "" : " - ") + p.codeName;
    if (!names.empty()) title.push_back(names);
    const topology::Topology& t = whole.topology;
    std::string counts;
    if (t.built && t.wholeMachine && t.packages > 0)
        counts = Plural(static_cast<size_t>(t.packages), "package", "packages") + ", " +
                 Plural(static_cast<size_t>(std::max(t.cores, 0)), "core", "cores") + ", " +
                 Plural(static_cast<size_t>(std::max(t.threads, 0)), "thread", "threads");
    else
        counts = "one logical processor's leaves" +
                 (p.threads > 0 ? ": " + Plural(static_cast<size_t>(p.threads), "thread", "threads") + " per package" : "");
    title.push_back(counts);
    if (whole.rows.size() > kLegibleProcessors) title.push_back("runs of identical cores folded (x N)");
    for (const std::string& label : unnested) title.push_back(label + ": instances cross the boxes above (not drawn)");

    Measure(machine);
    const int titleHeight = static_cast<int>(title.size()) * 16 + 6;
    const int width = std::max(machine.width, 320) + 2 * kMargin;
    const int height = machine.height + titleHeight + 2 * kMargin;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
           "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"11\">\n";
    out += "<title>" + XmlText(title[0]) + "</title>\n";
    out += "<style>rect { stroke: #555555; stroke-width: 1; } text { stroke: none; }</style>\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\" stroke=\"none\" style=\"stroke: none\"/>\n";
    out += "<g fill=\"#1a1a1a\">\n";
    for (size_t i = 0; i < title.size(); ++i)
        Text(out, kMargin, kMargin + 12 + static_cast<int>(i) * 16, title[i], i == 0 ? " font-size=\"14\" font-weight=\"bold\"" : "");
    out += "</g>\n<g fill=\"#1a1a1a\">\n";
    std::string drawn;
    for (size_t c = 0; c < machine.children.size(); ++c)
        Draw(machine.children[c], kMargin + machine.offsets[c].first - kPad,
             kMargin + titleHeight + machine.offsets[c].second - kPad, drawn);
    out += drawn;
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace tools
