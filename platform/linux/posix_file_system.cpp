#include "platform/linux/posix_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velquist::linux_backend {
namespace {

// A std::string may hold a NUL, which the system would read as the end of the path: such a
// path names no file at all, rather than a shorter one.
bool formsSystemPath(const std::string& path) {
    return path.find('\0') == std::string::npos;
}

FileContents failure(std::string reason) {
    return {false, {}, std::move(reason)};
}

FileContents tooLarge() {
    return {false, {}, {}, true};
}

// Closes a file descriptor when it goes out of scope, also when reading runs out of memory.
struct FileDescriptor {
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    const int fd;
};

} // namespace

std::string currentDirectory() {
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool setCurrentDirectory(const std::string& folder) {
    return formsSystemPath(folder) && chdir(folder.c_str()) == 0;
}

std::string programFolder() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string executable(buffer.data(), static_cast<std::size_t>(length));
            const auto slash = executable.rfind('/');
            if (slash == std::string::npos) {
                return {};
            }
            return slash == 0 ? "/" : executable.substr(0, slash);
        }
        // The link may have been cut short: try again with room to spare.
        buffer.resize(buffer.size() * 2);
    }
}

bool isOrdinaryFile(const std::string& path) {
    struct stat status {};
    return formsSystemPath(path) && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

// Reads the file at `path`, an ordinary file, up to `limit` bytes: all of it, or nothing when
// it is larger and `whole` is asked for; its first `limit` bytes otherwise.
FileContents readUpTo(const std::string& path, std::size_t limit, bool whole) {
    if (!formsSystemPath(path)) {
        return failure(std::strerror(EINVAL));
    }
    // O_NONBLOCK keeps a named pipe from holding the window until a writer comes; it is
    // refused below anyway, like every other file that is not an ordinary one.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd < 0) {
        return failure(std::strerror(errno));
    }
    struct stat status {};
    if (fstat(file.fd, &status) != 0) {
        return failure(std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return failure(S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "Not an ordinary file");
    }
    const auto size = static_cast<unsigned long long>(status.st_size);
    if (whole && size > limit) {
        return tooLarge();
    }

    FileContents contents{true, {}, {}};
    contents.bytes.reserve(static_cast<std::size_t>(std::min<unsigned long long>(size, limit)));
    char chunk[65536];
    for (;;) {
        const std::size_t wanted =
            whole ? sizeof chunk : std::min(sizeof chunk, limit - contents.bytes.size());
        if (wanted == 0) {
            return contents;
        }
        const ssize_t count = read(file.fd, chunk, wanted);
        if (count == 0) {
            return contents;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(std::strerror(errno));
        }
        // The file may have grown since its size was asked.
        if (static_cast<std::size_t>(count) > limit - contents.bytes.size()) {
            return tooLarge();
        }
        contents.bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

} // namespace

FileContents readFile(const std::string& path) {
    return readUpTo(path, kLargestReadableFile, true);
}

FileContents readFileStart(const std::string& path, std::size_t bytes) {
    return readUpTo(path, bytes, false);
}

FolderFiles listFiles(const std::string& folder) {
    if (!formsSystemPath(folder)) {
        return {false, std::strerror(EINVAL), {}};
    }
    DIR* const opened = opendir(folder.c_str());
    if (opened == nullptr) {
        return {false, std::strerror(errno), {}};
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opened, closedir);
    FolderFiles listing{true, {}, {}};
    const int fd = dirfd(opened);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(opened);
        if (entry == nullptr) {
            if (errno != 0) {
                return {false, std::strerror(errno), {}};
            }
            return listing;
        }
        // A link counts as what it leads to; a name that cannot be looked at is no file.
        struct stat status {};
        if (fstatat(fd, entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode)) {
            listing.names.emplace_back(entry->d_name);
        }
    }
}

} // namespace velquist::linux_backend
