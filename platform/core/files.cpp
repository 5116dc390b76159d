/*
 * Reads whole files under a size limit and replaces files by way of a temporary one. The steps
 * named in testing::Step go through Run, which asks the fault hook first and otherwise makes the
 * system call, so injected and real errors take the same paths. Failures travel as errno until
 * Errno turns them into text, which has to happen before another call can overwrite it. The copy
 * is built from the read and the atomic write, and the clean-up recognises the names that write
 * gives its temporary files.
 */
#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

namespace engine::files {
namespace {

namespace fs = std::filesystem;
using testing::Step;

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::string_view kLinkLeftover = ".link-tmp";

// Bytes the next atomic write may store before it stops; -1 means no such request is pending.
std::atomic<long long> g_failAfter{-1};

// Lets calls skip the mutex while no hook is set. The hook itself is read and replaced only under
// g_hookMutex.
std::atomic<bool> g_hookSet{false};
std::mutex g_hookMutex;
std::shared_ptr<const testing::FaultHook> g_hook;

// The error a test injects into this step, 0 when it runs.
int Injected(Step step, const fs::path& file) {
    if (!g_hookSet.load(std::memory_order_acquire)) return 0;
    std::shared_ptr<const testing::FaultHook> hook;
    {
        // Only the pointer is copied under the lock. The hook then runs unlocked, so it may call
        // SetFaultHook itself, and the copy keeps it alive if it is replaced meanwhile.
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_hook;
    }
    return hook && *hook ? (*hook)(step, file) : 0;
}

// Runs one system call unless a fault is injected into it; -1 with errno
// set like the call itself would then.
template <typename Call>
auto Run(Step step, const fs::path& file, Call&& call) -> decltype(call()) {
    if (int error = Injected(step, file)) {
        errno = error;
        return -1;
    }
    return call();
}

std::string Errno(std::string_view what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// A write may take fewer bytes than asked: if 4 of 10 are accepted, the loop goes on with the
// remaining 6. An interrupted call is repeated from the same place.
bool WriteAll(int fd, const fs::path& file, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = Run(Step::Write, file, [&] { return ::write(fd, data.data(), data.size()); });
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Flushes the folder's entries, so a rename in it survives a power loss.
// False only when the flush itself failed; a folder that cannot be opened,
// or a file system that does not flush folders, has nothing to report.
bool SyncFolder(const fs::path& folder, std::string* error) {
    // A bare file name such as "save.dat" has an empty parent path, which stands for the current
    // directory.
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return true;
    int rc = Run(Step::SyncFolder, dir, [&] { return ::fsync(dfd); });
    bool ok = rc == 0 || errno == EINVAL || errno == EROFS;
    if (!ok && error) *error = Errno("flush folder");
    ::close(dfd);
    return ok;
}

void Unlink(const fs::path& file) {
    Run(Step::Remove, file, [&] { return ::unlink(file.c_str()); });
}

bool AllAlphanumeric(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

}  // namespace

ReadResult ReadFile(const fs::path& path, size_t maxBytes) {
    ReadResult r;
    int fd = Run(Step::Open, path, [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) {
            r.status = ReadStatus::Missing;
        } else {
            r.status = ReadStatus::Unreadable;
            r.error = Errno("open");
        }
        return r;
    }
    // Shared exit for refusals after the open: closes the descriptor and drops partly read
    // content, so a failed result never carries data.
    auto refuse = [&](ReadStatus status, std::string why) {
        ::close(fd);
        r.status = status;
        r.error = std::move(why);
        r.content.clear();
        return r;
    };
    auto tooLarge = [&] {
        return refuse(ReadStatus::TooLarge, fmt::format("larger than {} bytes", maxBytes));
    };
    size_t expected = 0;
    struct stat st {};
    // If the size cannot be had, expected stays 0 and the loop below still enforces the limit as
    // it reads.
    if (::fstat(fd, &st) == 0) {
        if (!S_ISREG(st.st_mode)) return refuse(ReadStatus::Unreadable, "not a regular file");
        if (static_cast<uintmax_t>(st.st_size) > maxBytes) return tooLarge();
        expected = static_cast<size_t>(st.st_size);
    }
    // Reads land in the content itself. Room for one byte more than the file
    // lets the read that finds its end return 0 without growing it; a file
    // that grew since its size was taken fills that byte and grows it.
    const size_t most = maxBytes < std::numeric_limits<size_t>::max() ? maxBytes + 1 : maxBytes;
    std::string& out = r.content;
    // For a 100-byte file and a limit of 1000 this makes 101 bytes: one read can fill 100, and the
    // next has 1 byte of room and returns 0 at the end.
    out.resize(std::min(expected + 1, most));
    size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (have > maxBytes) return tooLarge();
            // Doubles the buffer, adding at least 8192 bytes but never passing most: 101 bytes
            // become 8293, 20000 become 40000. Stopping one byte above the limit is enough to
            // prove the file too long.
            out.resize(have + std::min(std::max<size_t>(have, 8192), most - have));
        }
        ssize_t n =
            Run(Step::Read, path, [&] { return ::read(fd, out.data() + have, out.size() - have); });
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(ReadStatus::Unreadable, Errno("read"));
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    if (have > maxBytes) return tooLarge();
    out.resize(have);
    ::close(fd);
    r.status = ReadStatus::Ok;
    return r;
}

bool WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    fs::path folder = path.parent_path();
    // The same folder keeps the rename within one file system. "save.dat" gives a name like
    // ".save.dat.tmp-Ab12Cd", the shape IsLeftoverTemporary looks for, so the two must change
    // together.
    std::string tmpl =
        (folder / ("." + path.filename().string() + std::string(kTemporaryMark) + "XXXXXX"))
            .string();
    int fd = Run(Step::Create, tmpl, [&] { return ::mkstemp(tmpl.data()); });
    if (fd < 0) return fail(Errno("create temporary file"));
    ::fchmod(fd, 0600);
    // Taken after mkstemp, which replaces the XXXXXX in tmpl with the characters it chose.
    const fs::path temporary = tmpl;

    // The exchange uses up the request, so only one write is interrupted.
    long long failAfter = g_failAfter.exchange(-1);
    if (failAfter >= 0) {
        // Simulated crash: part of the data reached the temporary file, the
        // rename never happened. The stray temporary file stays, like after
        // a real crash.
        WriteAll(
            fd, temporary,
            content.substr(0, std::min<size_t>(static_cast<size_t>(failAfter), content.size())));
        ::close(fd);
        return fail("interrupted (test)");
    }

    // The data must be on disk before the rename, or a power loss could leave the final name
    // pointing at incomplete content.
    bool ok = WriteAll(fd, temporary, content) &&
              Run(Step::Sync, temporary, [&] { return ::fsync(fd); }) == 0;
    // Closing and unlinking may change errno, so the cause is kept for the message.
    int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        Unlink(temporary);
        errno = savedErrno;
        return fail(Errno("write temporary file"));
    }
    if (Run(Step::Rename, path, [&] { return ::rename(tmpl.c_str(), path.c_str()); }) != 0) {
        std::string why = Errno("rename");
        Unlink(temporary);
        return fail(why);
    }
    return SyncFolder(folder, error);
}

// Holds the whole source in memory, with no size limit. The copy gets mode 0600 whatever the
// source had.
bool CopyFileAtomic(const fs::path& src, const fs::path& dst, std::string* error) {
    ReadResult r = ReadFile(src);
    if (!r.ok()) {
        if (error) *error = r.status == ReadStatus::Missing ? "source missing" : r.error;
        return false;
    }
    return WriteFileAtomic(dst, r.content, error);
}

// An existing target is replaced. Only the target's folder is flushed, which covers both names
// when they share it.
bool MoveFile(const fs::path& from, const fs::path& to, std::string* error) {
    if (Run(Step::Rename, to, [&] { return ::rename(from.c_str(), to.c_str()); }) != 0) {
        if (error) *error = Errno("rename");
        return false;
    }
    return SyncFolder(to.parent_path(), error);
}

bool IsLeftoverTemporary(std::string_view name) {
    constexpr size_t kRandomPart = 6;  // mkstemp's XXXXXX
    if (name.size() > kLinkLeftover.size() &&
        name.substr(name.size() - kLinkLeftover.size()) == kLinkLeftover)
        return true;
    // The shortest match has 2 + 5 + 6 = 13 characters, as in ".a.tmp-Ab12Cd": a dot, one
    // character of the name, the mark and the random part.
    if (name.size() < 2 + kTemporaryMark.size() + kRandomPart || name.front() != '.') return false;
    std::string_view tail = name.substr(name.size() - kRandomPart);
    std::string_view mark =
        name.substr(name.size() - kRandomPart - kTemporaryMark.size(), kTemporaryMark.size());
    return mark == kTemporaryMark && AllAlphanumeric(tail);
}

int RemoveLeftoverTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    // A missing folder sets ec and gives 0; an error while stepping ends the sweep with the count
    // so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read is passed over without ending
        // the loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !IsLeftoverTemporary(it->path().filename().native()))
            continue;
        const fs::path file = it->path();
        if (Run(Step::Remove, file, [&] { return ::unlink(file.c_str()); }) == 0) ++removed;
    }
    return removed;
}

namespace testing {
void FailNextWriteAfter(size_t bytes) {
    g_failAfter = static_cast<long long>(bytes);
}

void SetFaultHook(FaultHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = hook ? std::make_shared<const FaultHook>(std::move(hook)) : nullptr;
    // Set after g_hook is in place; the release pairs with the acquire in Injected.
    g_hookSet.store(g_hook != nullptr, std::memory_order_release);
}
}  // namespace testing

}  // namespace engine::files
