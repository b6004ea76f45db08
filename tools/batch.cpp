#include "tools/batch.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/machine.h"

#if defined(__linux__)
#include <sched.h>
#endif
#if !defined(_WIN32)
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#endif

namespace tools {

namespace fs = std::filesystem;

namespace {

// Folders nested deeper than this are not searched: a link that leads back to a folder above it
// would otherwise be walked forever.
constexpr size_t kMaxDepth = 48;

enum class EntryKind : uint8_t { File, Folder, Other };

struct Entry {
    std::string name;
    EntryKind kind;
};

bool EndsWith(const std::string& text, const char* tail) {
    const size_t length = std::char_traits<char>::length(tail);
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

// "pu" and one to six digits: one logical processor's file of a per-processor folder.
bool IsProcessorFileName(const std::string& name) {
    if (name.size() < 3 || name.size() > 8 || !StartsWith(name, "pu")) return false;
    return std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

#if defined(_WIN32)
EntryKind KindOf(const fs::directory_entry& entry) {
    std::error_code failure;
    // Links are followed: a link to a dump is a dump.
    if (entry.is_directory(failure)) return EntryKind::Folder;
    if (entry.is_regular_file(failure)) return EntryKind::File;
    return EntryKind::Other;
}
#endif

}  // namespace

bool PassedOverWhenSearching(const std::string& name) {
    if (name.empty() || name[0] == '.') return true;
    for (const char* head : {"README", "COPYING", "LICENSE"})
        if (StartsWith(name, head)) return true;
    for (const char* tail : {".json", ".jsonl", ".xml", ".md", ".csv", ".env", ".svg", ".html"})
        if (EndsWith(name, tail)) return true;
    return false;
}

// A folder being searched: its entries sorted by name, and the next one to look at.
struct MachinePaths::Folder {
    std::string path;
    std::vector<Entry> entries;
    size_t next = 0;
};

namespace {

// Lists a folder. A folder that holds per-processor files is a machine: isMachine, and no entries.
bool ListFolder(const std::string& path, std::vector<Entry>& entries, bool& isMachine, std::string& error) {
    isMachine = false;
#if defined(_WIN32)
    std::error_code failure;
    for (fs::directory_iterator it(path, failure), end; !failure && it != end; it.increment(failure)) {
        std::string name = it->path().filename().string();
        if (IsProcessorFileName(name)) {
            isMachine = true;
            entries.clear();
            return true;
        }
        if (PassedOverWhenSearching(name)) continue;
        const EntryKind kind = KindOf(*it);
        if (kind != EntryKind::Other) entries.push_back({std::move(name), kind});
    }
    if (failure) {
        error = path + ": cannot be searched: " + failure.message();
        return false;
    }
#else
    // The listing's own types, the folder asked about an entry only where they are not enough (a
    // link, which is followed: a link to a dump is a dump).
    DIR* listing = ::opendir(path.c_str());
    if (listing == nullptr) {
        error = path + ": cannot be searched: " + std::strerror(errno);
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (IsProcessorFileName(name)) {
            isMachine = true;
            entries.clear();
            ::closedir(listing);
            return true;
        }
        if (PassedOverWhenSearching(name)) continue;
        EntryKind kind = entry->d_type == DT_DIR ? EntryKind::Folder : entry->d_type == DT_REG ? EntryKind::File : EntryKind::Other;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status;
            if (::fstatat(::dirfd(listing), entry->d_name, &status, 0) == 0)
                kind = S_ISDIR(status.st_mode) ? EntryKind::Folder : S_ISREG(status.st_mode) ? EntryKind::File : EntryKind::Other;
        }
        if (kind != EntryKind::Other) entries.push_back({std::move(name), kind});
        errno = 0;
    }
    const int failure = errno;
    ::closedir(listing);
    if (failure != 0) {
        error = path + ": cannot be searched: " + std::strerror(failure);
        return false;
    }
#endif
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

// A folder's entry named with the system's own separator (a backslash on Windows), as the user's
// own paths are.
std::string Join(const std::string& folder, const std::string& name) {
#if defined(_WIN32)
    return (std::filesystem::path(folder) / name).string();
#else
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
#endif
}

}  // namespace

MachinePaths::MachinePaths(std::vector<std::string> paths) : paths_(std::move(paths)) {}
MachinePaths::~MachinePaths() = default;

bool MachinePaths::Next(MachinePath& out) {
    out = MachinePath();
    for (;;) {
        std::string candidate;
        bool named = false;  // given by the caller, not found by searching
        if (folders_.empty()) {
            if (nextPath_ >= paths_.size()) return false;
            candidate = paths_[nextPath_++];
            named = true;
        } else {
            Folder& folder = *folders_.back();
            if (folder.next >= folder.entries.size()) {
                folders_.pop_back();
                continue;
            }
            const Entry& entry = folder.entries[folder.next++];
            candidate = Join(folder.path, entry.name);
            if (entry.kind == EntryKind::File) {
                out.path = std::move(candidate);
                out.listedAsFile = true;
                return true;
            }
        }
        std::error_code failure;
        // A named path that is not a folder is a machine file, or the loader says why it is not.
        if (named && !fs::is_directory(candidate, failure)) {
            out.path = std::move(candidate);
            return true;
        }
        auto folder = std::make_unique<Folder>();
        bool isMachine = false;
        if (folders_.size() >= kMaxDepth) {
            out.path = candidate;
            out.error = candidate + ": folders nested too deep (a link to a folder above it?)";
            return true;
        }
        if (!ListFolder(candidate, folder->entries, isMachine, out.error)) {
            out.path = std::move(candidate);
            return true;
        }
        if (isMachine) {
            out.path = std::move(candidate);
            return true;
        }
        folder->path = std::move(candidate);
        folders_.push_back(std::move(folder));
    }
}

namespace {

// A job opens and closes a file or more for every machine. Threads of one process share one table of
// file descriptors, whose lock and counts every open and close then passes between the processors; a
// job's own table (a copy of the process's, where the files it opens stay its own) spares that. Nothing
// a job opens outlives its machine or goes to another thread.
void PrivateDescriptorTable() {
#if defined(__linux__)
    (void)::unshare(CLONE_FILES);  // refused: the table stays shared, which is only slower
#endif
}

}  // namespace

unsigned AvailableProcessors() {
    const size_t count = platform::NativeMachine().EnumerateProcessors(nullptr, 0);
    return count == 0 ? 1u : static_cast<unsigned>(std::min<size_t>(count, 1024));
}

// Enough results in flight that the other jobs need not wait while one slow machine is identified: a
// machine of a few hundred logical processors takes as long as 50 dump files. A result is one
// machine's line (about 12 KiB of JSON), so a job's slots hold under 1 MiB.
size_t SlotCount(unsigned jobs) { return 64 * static_cast<size_t>(std::max(jobs, 1u)); }

void RunInOrder(MachinePaths& paths, unsigned jobs, const std::function<void(size_t slot, const MachinePath&)>& work,
                const std::function<void(size_t slot, const MachinePath&)>& emit) {
    if (jobs <= 1) {
        MachinePath path;
        while (paths.Next(path)) {
            work(0, path);
            emit(0, path);
        }
        return;
    }
    // The calling thread is one of the jobs: it works on machines like the others and, between two of
    // its machines, emits every result that is next in order. No thread only waits to write, so `jobs`
    // threads keep `jobs` processors busy.
    const size_t slotCount = SlotCount(jobs);
    // Free, then Listed (the machine found, no job on it yet), Working, Ready (to be emitted), Free.
    enum class SlotState : uint8_t { Free, Listed, Working, Ready };
    std::vector<SlotState> states(slotCount, SlotState::Free);
    std::vector<MachinePath> slotPaths(slotCount);
    std::mutex mutex;
    std::condition_variable slotFreed;  // helpers wait for a machine to work on
    std::condition_variable slotReady;  // the caller waits for the next result or a machine
    size_t listed = 0;                  // machines found
    size_t taken = 0;                   // machines handed to a job
    size_t written = 0;                 // machines emitted
    bool exhausted = false;
    bool looking = false;               // a thread is looking for machines, without the lock
    unsigned helpersWaiting = 0;
    bool callerWaiting = false;
    // Machines found ahead of the jobs: while one thread looks for more (listing a folder, say), the
    // others take these rather than wait.
    constexpr size_t kLookAhead = 8;

    auto wakeWaiting = [&] {
        if (helpersWaiting > 0) slotFreed.notify_all();
        if (callerWaiting) slotReady.notify_one();
    };
    // With the lock held: whether a machine can be had without waiting (or none is left to wait for).
    auto canClaim = [&] { return taken < listed || exhausted || (!looking && listed < written + slotCount); };
    // With the lock held: a machine for the calling thread, its slot Working; false when none can be
    // had now or none is left. When none is listed, this thread looks for the next ones, in order, the
    // lock let go while it looks; the others take them as they are found.
    auto claim = [&](std::unique_lock<std::mutex>& lock, size_t& slot) {
        if (taken == listed && !looking && !exhausted && listed < written + slotCount) {
            looking = true;
            do {
                const size_t next = listed % slotCount;  // free: its last machine was emitted
                lock.unlock();
                const bool found = paths.Next(slotPaths[next]);
                lock.lock();
                if (!found) {
                    exhausted = true;
                    break;
                }
                states[next] = SlotState::Listed;
                ++listed;
                wakeWaiting();
            } while (listed - taken < kLookAhead && listed < written + slotCount);
            looking = false;
            wakeWaiting();
        }
        if (taken == listed) return false;
        slot = taken % slotCount;
        ++taken;
        states[slot] = SlotState::Working;
        return true;
    };
    // With the lock held: work on the machine in slot, without the lock.
    auto workOn = [&](std::unique_lock<std::mutex>& lock, size_t slot) {
        lock.unlock();
        work(slot, slotPaths[slot]);
        lock.lock();
        states[slot] = SlotState::Ready;
    };

    auto helper = [&] {
        PrivateDescriptorTable();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (!canClaim()) {
                ++helpersWaiting;
                slotFreed.wait(lock, canClaim);
                --helpersWaiting;
            }
            size_t slot = 0;
            if (!claim(lock, slot)) {
                if (exhausted && taken == listed) break;
                continue;
            }
            workOn(lock, slot);
            if (callerWaiting && slot == written % slotCount) slotReady.notify_one();
        }
        // The caller may be waiting for the last results: tell it this helper has finished.
        if (callerWaiting) slotReady.notify_one();
    };
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < jobs; ++j) threads.emplace_back(helper);

    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        bool progressed = false;
        while (states[written % slotCount] == SlotState::Ready) {
            const size_t slot = written % slotCount;
            lock.unlock();
            emit(slot, slotPaths[slot]);
            lock.lock();
            states[slot] = SlotState::Free;
            ++written;
            progressed = true;
            if (helpersWaiting > 0) slotFreed.notify_one();
        }
        size_t slot = 0;
        if (taken < listed || (!exhausted && !looking && listed < written + slotCount)) {
            if (claim(lock, slot)) workOn(lock, slot);
            continue;
        }
        if (exhausted && written == listed) break;
        // Nothing to take now (every slot in use, or another thread looking) or nothing left, and the
        // next result is not ready yet.
        if (!progressed) {
            callerWaiting = true;
            slotReady.wait(lock);
            callerWaiting = false;
        }
    }
    lock.unlock();
    for (std::thread& thread : threads) thread.join();
}

}  // namespace tools
