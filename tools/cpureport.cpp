// cpureport: everything the library knows about a processor, as a labelled report or JSON; replay of
// a machine described by a file; and recording of this machine as such a file.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cpuinfo/cpu_info.h"
#include "cpuinfo/profile/classic_naming.h"
#include "cpuinfo/profile/profile.h"
#include "platform/machine.h"
#include "platform/machine_file.h"
#include "platform/simulated_machine.h"
#include "tools/atomic_file.h"
#include "tools/baseline.h"
#include "tools/batch.h"
#include "tools/csv_row.h"
#include "tools/html_report.h"
#include "tools/item_presentation.h"
#include "tools/json_text.h"
#include "tools/leaf_report.h"
#include "tools/machine_picture.h"
#include "tools/machine_report.h"
#include "tools/machine_description.h"
#include "tools/profile_report.h"
#include "tools/terminal_text.h"
#include "tools/whole_machine.h"

namespace {

constexpr int kUsageError = 2;

struct Options {
    std::vector<std::string> machineFiles;   // files and folders of --machine
    std::vector<std::string> baselineFiles;  // files and folders of --baseline
    bool jsonl = false;                      // one JSON line per machine
    bool csv = false;                        // one row per machine
    std::optional<std::string> svgFile;      // the machine's picture
    std::optional<std::string> htmlFile;     // the picture beside the report
    unsigned jobs = 0;                       // threads for many machines; 0: one per processor
    std::optional<std::string> saveFile;
    bool json = false;
    bool leaves = false;  // every leaf field by field instead of the report
    bool remeasure = true;
    bool all = false;  // the text report shows empty rows and every group too
    uint32_t clockOption = 0;
};

#ifndef CPUTYPE_VERSION
#define CPUTYPE_VERSION "unknown"
#endif

// Every option with its values.
std::string Usage() {
    return std::string(
               "usage: cpureport [--machine FILE] [--json] [--all] [--no-remeasure] [--clock-option N]\n"
               "       cpureport [--machine FILE] --leaves [--json]\n"
               "       cpureport [--machine FILE] --save FILE\n"
               "       cpureport --machine FILE... --jsonl | --csv [--jobs N]\n"
               "       cpureport --baseline FILE... [--json] [--jobs N]\n"
               "       cpureport [--machine FILE] [--svg OUT] [--html OUT]\n"
               "       cpureport --help | --version\n"
               "Reports everything the cputype library knows about this processor, or about the machine that a\n"
               "machine file or CPUID dump describes, in two sections that answer separately:\n"
               "  Processor profile        decoded from CPUID for any x86 processor of any year: vendor, brand,\n"
               "                           microarchitecture, code name, cores, caches, features, clocks\n"
               "  Classic identification   the classic tables, what cputype prints; they know processors up to\n"
               "                           about 2008 and call later ones \"Unknown CPU\"\n"
               "The two may name a processor differently. An L3 size says what it counts: one instance (the\n"
               "profile, when the processor says how many share it) or the package's total (the classic record).\n"
               "\n"
               "  --machine FILE     report the machine that FILE describes (a machine file or a raw CPUID dump)\n"
               "                     instead of this one\n"
               "  --json             JSON instead of the labelled report: \"items\" (item code -> text) and\n"
               "                     \"fields\" (the record) of the classic identification, \"processor\" (the\n"
               "                     profile), \"labels\" (item code -> label), \"unknown\" (item codes)\n"
               "  --leaves           every CPUID leaf and sub-leaf the processor reports, each field named and\n"
               "                     decoded, instead of the report; with --json: {\"leaves\": [{\"leaf\", \"subleaf\",\n"
               "                     \"title\", \"registers\", \"fields\"}, ...]}\n"
               "  --all              the labelled report shows empty rows and the groups of other vendors too\n"
               "  --no-remeasure     skip the items that measure the clock again (a few seconds on a real machine)\n"
               "  --save FILE        write the machine's description (CPUID leaves, host facts, clock) to FILE\n"
               "                     instead of a report; with --machine, the replayed machine as it was given.\n"
               "                     An existing FILE is replaced, not rewritten in place: a new file with the\n"
               "                     old one's mode (and owner, where allowed) takes its name; other hard links\n"
               "                     keep the old content\n"
               "  --machine FILE...  several machines (with --jsonl or --csv): files, and folders searched for\n"
               "                     machine files in sorted order (a folder of pu0, pu1, ... files is one\n"
               "                     machine; README*, COPYING*, LICENSE*, hidden names and .json .jsonl .xml\n"
               "                     .md .csv .env .svg .html files are passed over). Identified in parallel,\n"
               "                     written in the order named; a file that does not load gets one line on\n"
               "                     standard error and the exit status is 2 once all others are written.\n"
               "                     Example: cpureport --machine hosts/ --csv > fleet.csv\n"
               "  --jsonl            one JSON object per machine and line: \"file\" first, then the keys of --json\n"
               "  --csv              one row per machine after a header row (RFC 4180): file, vendor, brand,\n"
               "                     microarchitecture, codename, packages, cores, threads, l2_kib,\n"
               "                     l2_total_kib, l3_kib, l3_total_kib, isa_level, hypervisor\n"
               "  --baseline FILE... what the machines have in common: the features all have, the highest\n"
               "                     x86-64 level and -march of GCC and clang that all run, and who lacks each\n"
               "                     other level and feature (with --json: one JSON object).\n"
               "                     Example: cpureport --baseline hosts/\n"
               "  --jobs N           threads for several machines (default: one per logical processor)\n"
               "  --svg OUT          also write the picture of the machine to OUT as SVG (- : standard output,\n"
               "                     instead of the report): packages, dies, caches, cores and threads.\n"
               "                     Example: cpureport --machine dump-folder --svg machine.svg\n"
               "  --html OUT         also write one HTML page with the picture beside the report (- as above)\n"
               "  --clock-option N   how the detection measures the core clock (default 0):\n") +
           tools::ClockOptionHelp("                       ") +
           "  --help             this text\n"
           "  --version          the version\n"
           "\n"
           "Exit status: 0 done, 1 standard output could not be written, 2 bad option or unreadable machine file\n"
           "(with several machines: any of them).\n";
}

// Messages quote paths and the contents of files: escaped, so that they stay one line of plain text.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "cpureport: %s\n", tools::TerminalText(message).c_str());
    std::exit(kUsageError);
}

// Everything written to standard output must have arrived: a full disk or a closed pipe is an error.
int FinishOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "cpureport: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char* option) -> std::string {
            if (i + 1 >= argc) Fail(std::string(option) + " needs a value");
            return argv[++i];
        };
        // The files and folders after an option that takes several, up to the next option.
        auto values = [&](const char* option, std::vector<std::string>& out) {
            out.push_back(value(option));
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) out.push_back(argv[++i]);
        };
        if (arg == "--machine") {
            values("--machine", options.machineFiles);
        } else if (arg == "--baseline") {
            values("--baseline", options.baselineFiles);
        } else if (arg == "--jsonl") {
            options.jsonl = true;
        } else if (arg == "--csv") {
            options.csv = true;
        } else if (arg == "--svg") {
            options.svgFile = value("--svg");
        } else if (arg == "--html") {
            options.htmlFile = value("--html");
        } else if (arg == "--jobs") {
            const std::string text = value("--jobs");
            char* end = nullptr;
            const unsigned long n = std::strtoul(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || text[0] == '-' || n < 1 || n > 1024)
                Fail("--jobs needs a number from 1 to 1024, not '" + text + "'");
            options.jobs = static_cast<unsigned>(n);
        } else if (arg == "--save") {
            options.saveFile = value("--save");
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--leaves") {
            options.leaves = true;
        } else if (arg == "--no-remeasure") {
            options.remeasure = false;
        } else if (arg == "--clock-option") {
            std::string text = value("--clock-option");
            char* end = nullptr;
            unsigned long n = std::strtoul(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || text[0] == '-' || n > 0xFFFFFFFFul)
                Fail("--clock-option needs a number from 0 to 4294967295, not '" + text + "'");
            options.clockOption = static_cast<uint32_t>(n);
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(Usage().c_str(), stdout);
            std::exit(FinishOutput());
        } else if (arg == "--version") {
            std::fputs("cpureport (cputype) " CPUTYPE_VERSION "\n", stdout);
            std::exit(FinishOutput());
        } else {
            Fail("unknown option '" + arg + "' (see --help)");
        }
    }
    if (options.leaves && options.saveFile) Fail("--leaves and --save cannot be combined");
    // Many machines give one kind of answer for all of them; the single machine's answers do not mix in.
    const int manyKinds = int{options.jsonl} + int{options.csv} + int{!options.baselineFiles.empty()};
    if (manyKinds > 1) Fail("--jsonl, --csv and --baseline cannot be combined");
    if (manyKinds == 1) {
        if (options.leaves || options.saveFile || options.svgFile || options.htmlFile)
            Fail("--leaves, --save, --svg and --html describe one machine: they do not combine with --jsonl, --csv or --baseline");
        if (options.jsonl || options.csv) {
            if (options.machineFiles.empty()) Fail("--jsonl and --csv need --machine FILE... (files and folders)");
            if (options.json) Fail("--json describes one machine: --jsonl gives the same keys for each");
        } else if (!options.machineFiles.empty()) {
            Fail("--baseline takes the machines itself: --baseline FILE...");
        }
    } else if (options.machineFiles.size() > 1) {
        Fail("several machines need --jsonl, --csv or --baseline");
    }
    if (options.svgFile && options.htmlFile && *options.svgFile == "-" && *options.htmlFile == "-")
        Fail("--svg and --html cannot both write to standard output");
    if ((options.svgFile || options.htmlFile) && (options.leaves || options.saveFile))
        Fail("--svg and --html come with the report: they do not combine with --leaves or --save");
    // --save writes a machine file, never a report: a report format asked for with it would be ignored.
    if (options.saveFile && options.json) Fail("--json and --save cannot be combined: --save writes a machine file, not a report");
    return options;
}

// On Windows, standard output as the bytes written (no CR put before each LF); elsewhere it is so.
void BinaryStandardOutput() {
#ifdef _WIN32
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

// Writes text to the file named path, or to standard output for "-": the same bytes either way.
void WriteOutput(const std::string& path, const std::string& text) {
    if (path == "-") {
        BinaryStandardOutput();
        std::fputs(text.c_str(), stdout);
        return;
    }
    std::string error;
    if (!tools::WriteFileAtomically(path, text, error)) Fail(error);
}

// The picture and the HTML page, where asked for.
void WritePictures(const Options& options, const tools::Identification& id, const std::string& title) {
    if (!options.svgFile && !options.htmlFile) return;
    const std::string svg = tools::MachinePicture(id.processor, id.whole);
    if (options.svgFile) WriteOutput(*options.svgFile, svg);
    if (options.htmlFile)
        WriteOutput(*options.htmlFile,
                    tools::HtmlReport(title, svg, tools::ReportText(id, options.all)));
}

// What a job hands the writer for one machine: its output, or why it has none.
struct MachineOutcome {
    std::string output;
    std::string error;
    tools::BaselineMachine baseline;
};

// Identifies every machine the paths name on options.jobs threads and writes what work makes of each,
// in the order named; a machine that does not load gets one line on standard error. Returns the exit
// status: 2 when any machine failed, after all the others were written.
int RunMachines(const std::vector<std::string>& paths, const Options& options, bool withItems,
                const std::function<void(const std::string& file, const tools::Identification&, MachineOutcome&)>& work,
                const std::function<void(const std::string& file, const MachineOutcome&)>& emit) {
    tools::MachinePaths machines(paths);
    bool failed = false;
    tools::RunInOrder<MachineOutcome>(
        machines, options.jobs,
        [&](const tools::MachinePath& path, MachineOutcome& outcome) {
            // The slot's last outcome: cleared, its storage kept.
            outcome.output.clear();
            outcome.error.clear();
            outcome.baseline = tools::BaselineMachine();
            if (!path.error.empty()) {
                outcome.error = path.error;
                return;
            }
            platform::SimulatedMachine machine;
            if (!platform::LoadMachineFile(path.path, machine, outcome.error, path.listedAsFile)) return;
            work(path.path, *tools::Identify(machine, &machine, options.clockOption, options.remeasure, withItems), outcome);
        },
        [&](const tools::MachinePath& path, MachineOutcome& outcome) {
            if (!outcome.error.empty()) {
                std::fflush(stdout);
                std::fprintf(stderr, "cpureport: %s\n", tools::TerminalText(outcome.error).c_str());
                failed = true;
                return;
            }
            emit(path.path, outcome);
        });
    const int status = FinishOutput();
    return status != 0 ? status : failed ? kUsageError : 0;
}

bool StandardOutputIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

void WriteRecord(const std::string& record) { std::fwrite(record.data(), 1, record.size(), stdout); }

// --jsonl: one line per machine, "file" first, then the keys of --json.
int RunJsonLines(const Options& options) {
    return RunMachines(
        options.machineFiles, options, true,
        [](const std::string& file, const tools::Identification& id, MachineOutcome& outcome) {
            tools::ReportJsonLine(id, file, outcome.output);
        },
        [](const std::string&, const MachineOutcome& outcome) { WriteRecord(outcome.output); });
}

// --csv: the header row, then one row per machine.
int RunCsv(const Options& options) {
    // The records end in CR LF themselves: the C library must not put another CR before each LF.
    BinaryStandardOutput();
    std::fputs(tools::CsvHeader().c_str(), stdout);
    return RunMachines(
        options.machineFiles, options, false,
        [](const std::string& file, const tools::Identification& id, MachineOutcome& outcome) {
            outcome.output = tools::CsvRow(file, id.processor, id.whole);
        },
        [](const std::string&, const MachineOutcome& outcome) { WriteRecord(outcome.output); });
}

// --baseline: what every machine runs.
int RunBaseline(const Options& options) {
    tools::Baseline baseline;
    const int status = RunMachines(
        options.baselineFiles, options, false,
        [](const std::string&, const tools::Identification& id, MachineOutcome& outcome) {
            outcome.baseline = tools::BaselineOf(id.processor);
        },
        [&](const std::string& file, const MachineOutcome& outcome) { baseline.Add(file, outcome.baseline); });
    if (status == 1) return status;
    if (baseline.Count() == 0) {
        std::fprintf(stderr, "cpureport: --baseline: no machine could be identified\n");
        return kUsageError;
    }
    std::fputs((options.json ? baseline.Json() : baseline.Text()).c_str(), stdout);
    const int written = FinishOutput();
    return written != 0 ? written : status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    if (options.jobs == 0) options.jobs = tools::AvailableProcessors();

    // Many machines: each identified on its own, on every processor; their lines written in large blocks
    // to a file or a pipe, line by line to a terminal (a line on standard error flushes what came before
    // it, so the two stay in order). The buffer is given: the C library would take the size only as a
    // hint and write every 4 KiB.
    static char outputBuffer[1 << 20];
    if (!options.baselineFiles.empty() || options.jsonl || options.csv) {
        if (!StandardOutputIsTerminal()) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
#if defined(__GLIBC__)
        // Each job's memory is used again machine after machine: the C library is not to hand it back
        // to the system after each machine (nor to map a large machine's storage afresh), which makes
        // every machine fault its pages in again.
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    }
    if (!options.baselineFiles.empty()) return RunBaseline(options);
    if (options.jsonl) return RunJsonLines(options);
    if (options.csv) return RunCsv(options);

    platform::SimulatedMachine loaded;
    platform::Machine* machine = &platform::NativeMachine();
    const bool fromFile = !options.machineFiles.empty();
    if (fromFile) {
        std::string error;
        if (!platform::LoadMachineFile(options.machineFiles[0], loaded, error)) Fail(error);
        machine = &loaded;
    }

    // The leaves need no identification: they are read and decoded as they are.
    if (options.leaves) {
        const std::string leaves = options.json ? tools::LeavesJson(*machine) : tools::LeavesText(*machine);
        std::fputs(leaves.c_str(), stdout);
        return FinishOutput();
    }

    if (options.saveFile) {
        // A replayed machine is saved as it was given; this machine as it answers.
        std::string description;
        if (fromFile) {
            description = tools::DescribeMachine(loaded);
        } else {
            const CCpuInfo cpu(*machine, 0x100, options.clockOption);
            description = tools::DescribeMachine(*machine, cpu);
        }
        std::string error;
        if (!tools::WriteFileAtomically(*options.saveFile, description, error)) Fail(error);
        std::printf("machine written to %s\n", tools::TerminalText(*options.saveFile).c_str());
        return FinishOutput();
    }

    const std::unique_ptr<tools::Identification> id = tools::Identify(*machine, fromFile ? &loaded : nullptr, options.clockOption, options.remeasure, true);
    WritePictures(options, *id, fromFile ? options.machineFiles[0] : "this machine");
    // A picture written to standard output is all that goes there.
    const bool pictureOnStdout = options.svgFile == "-" || options.htmlFile == "-";
    if (!pictureOnStdout)
        std::fputs((options.json ? tools::ReportJson(*id) : tools::ReportText(*id, options.all))
                       .c_str(),
                   stdout);
    return FinishOutput();
}
