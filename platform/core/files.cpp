#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine::files {
namespace {

std::atomic<long long> g_failAfter{-1};

std::string Errno(std::string_view what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

ReadResult ReadFile(const std::filesystem::path& path) {
    ReadResult r;
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            r.status = ReadStatus::Missing;
        } else {
            r.status = ReadStatus::Unreadable;
            r.error = Errno("open");
        }
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.status = ReadStatus::Unreadable;
        r.error = "not a regular file";
        return r;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = ReadStatus::Unreadable;
            r.error = Errno("read");
            r.content.clear();
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        r.content.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    r.status = ReadStatus::Ok;
    return r;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content,
                     std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::filesystem::path folder = path.parent_path();
    std::string tmpl = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return fail(Errno("create temporary file"));
    ::fchmod(fd, 0600);

    long long failAfter = g_failAfter.exchange(-1);
    if (failAfter >= 0) {
        // Simulated crash: part of the data reached the temporary file, the
        // rename never happened. The stray temporary file stays, like after
        // a real crash.
        WriteAll(fd, content.substr(
                         0, std::min<size_t>(static_cast<size_t>(failAfter), content.size())));
        ::close(fd);
        return fail("interrupted (test)");
    }

    bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        ::unlink(tmpl.c_str());
        errno = savedErrno;
        return fail(Errno("write temporary file"));
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        std::string why = Errno("rename");
        ::unlink(tmpl.c_str());
        return fail(why);
    }
    SyncFolder(folder);
    return true;
}

bool CopyFileAtomic(const std::filesystem::path& src, const std::filesystem::path& dst,
                    std::string* error) {
    ReadResult r = ReadFile(src);
    if (!r.ok()) {
        if (error) *error = r.status == ReadStatus::Missing ? "source missing" : r.error;
        return false;
    }
    return WriteFileAtomic(dst, r.content, error);
}

namespace testing {
void FailNextWriteAfter(size_t bytes) {
    g_failAfter = static_cast<long long>(bytes);
}
}  // namespace testing

}  // namespace engine::files
