// Many machines in one run: the machine files and folders named on a command line, walked in the order
// given, and work on each of them spread over several threads with the results handed back in that
// same order. Memory is bounded by the number of jobs (and the listing of the folder being walked),
// not by the number of machines.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tools {

// One machine to identify: a file, or a folder of per-processor files (pu0, pu1, ...). A folder that
// could not be listed comes as an entry with its message in error.
struct MachinePath {
    std::string path;
    std::string error;
    bool listedAsFile = false;  // found by a search, its folder's listing saying it is a regular file
};

// The machines that paths name, in order. A file is one machine. A folder that holds per-processor
// files is one machine; any other folder is searched, its entries in bytewise order of their names and
// its subfolders where they stand. When searching, names that are not machine files are passed over:
// hidden ones (".x") and what a dump collection keeps beside its dumps (README, COPYING, LICENSE and
// files ending in .json, .jsonl, .xml, .md, .csv, .env, .svg, .html).
class MachinePaths {
public:
    explicit MachinePaths(std::vector<std::string> paths);
    ~MachinePaths();
    MachinePaths(const MachinePaths&) = delete;
    MachinePaths& operator=(const MachinePaths&) = delete;

    // The next machine; false when there is none left.
    bool Next(MachinePath& out);

private:
    struct Folder;
    std::vector<std::string> paths_;
    size_t nextPath_ = 0;
    std::vector<std::unique_ptr<Folder>> folders_;  // the folders being searched, outermost first
};

// True when a name found while searching a folder is not a machine file.
bool PassedOverWhenSearching(const std::string& name);

// The number of logical processors this process may run on (at least 1).
unsigned AvailableProcessors();

// Runs work on every machine of paths, on `jobs` threads (jobs 1: on the calling thread alone), and
// calls emit on the calling thread for each machine in the order of paths. Each call gets a slot
// number below SlotCount(jobs): the caller keeps one result per slot, which work fills and emit reads;
// a slot is reused only after emit has returned for it.
size_t SlotCount(unsigned jobs);
void RunInOrder(MachinePaths& paths, unsigned jobs, const std::function<void(size_t slot, const MachinePath&)>& work,
                const std::function<void(size_t slot, const MachinePath&)>& emit);

// The same with a typed result per slot. A slot's result still holds the last machine's when work
// gets it (so that its storage is used again, and freed on no other thread): work sets all of it.
template <typename Result>
void RunInOrder(MachinePaths& paths, unsigned jobs, const std::function<void(const MachinePath&, Result&)>& work,
                const std::function<void(const MachinePath&, Result&)>& emit) {
    std::vector<Result> results(SlotCount(jobs));
    RunInOrder(
        paths, jobs, [&](size_t slot, const MachinePath& path) { work(path, results[slot]); },
        [&](size_t slot, const MachinePath& path) { emit(path, results[slot]); });
}

}  // namespace tools
