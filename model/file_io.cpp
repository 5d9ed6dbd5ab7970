// Whole-file reading, atomic writing, line splitting and folder making.
#include "model/file_io.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Moves whole files between disk and memory through POSIX calls, and also splits text and makes
// folders. The public readers all go through read_into, which takes either buffer type and an
// optional size limit. The writers first fill a temporary file beside the target with
// write_temp_beside, then give it the final name by rename, which replaces, or by link, which does
// not. The write helpers hand back errno numbers, and the public functions turn them into text
// through set_err, where a null err means the reason is not wanted.
void set_err(std::string* err, const std::string& why) {
    if (err) *err = why;
}

std::string too_large(std::size_t max_bytes) { return "larger than " + std::to_string(max_bytes) + " bytes"; }

// Reads the regular file at path into out (a string or a byte vector),
// refusing one of more than max_bytes.
template <class Buffer>
bool read_into(const std::string& path, Buffer* out, std::string* err,
               std::size_t max_bytes = std::numeric_limits<std::size_t>::max()) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        set_err(err, std::strerror(errno));
        return false;
    }
    // The type is checked on the open descriptor, not on the path, so the file examined is the
    // very one read below.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        set_err(err, "not a regular file");
        close(fd);
        return false;
    }
    out->clear();
    // A file of exactly max_bytes passes: with a limit of 10, size 10 is read and size 11 refused.
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
        set_err(err, too_large(max_bytes));
        close(fd);
        return false;
    }
    // st_size only sizes the reservation. The loop reads until read returns 0, so a file that
    // reports size 0 yet has content is still read whole.
    if (st.st_size > 0) out->reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            set_err(err, std::strerror(errno));
            close(fd);
            return false;
        }
        if (n == 0) break;
        // Subtracting cannot wrap, because out never holds more than max_bytes, whereas adding n
        // to the size could overflow under the default limit. With a limit of 10 and 8 bytes held,
        // a chunk of 3 exceeds the remaining 2 and is refused.
        if (static_cast<std::size_t>(n) > max_bytes - out->size()) {  // it grew meanwhile
            out->clear();
            set_err(err, too_large(max_bytes));
            close(fd);
            return false;
        }
        out->insert(out->end(), buf, buf + n);
    }
    close(fd);
    return true;
}

// Atomic, so that threads writing at the same time draw different numbers; the process id in the
// name separates processes.
std::atomic<unsigned> temp_counter{0};

// Writes the bytes to the open file and closes it. Returns 0, or the
// system's error number.
int write_and_close(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    int e = 0;
    // write may take fewer bytes than offered, so the loop goes on from done until the whole size
    // is written. A size of 0 writes nothing and leaves an empty file.
    for (std::size_t done = 0; done < size;) {
        const ssize_t k = write(fd, p + done, size - done);
        if (k < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno; it is reported as EIO, since retrying it could loop
        // forever.
        if (k <= 0) {
            e = k < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(k);
    }
    // Some file systems report a failed write only at close, so its result counts too, but an
    // earlier error is kept as the cause.
    if (close(fd) != 0 && !e) e = errno;
    return e;
}

// Writes the bytes to a private temporary file in the folder of `path`,
// named in *tmp. Returns 0, or the system's error number with nothing left.
int write_temp_beside(const std::string& path, const void* data, std::size_t size, std::string* tmp) {
    // "out/a.txt" gives the folder "out/", and "a.txt" gives "." with "/" added. The temporary
    // file must lie in the target's folder because rename and link do not work across file
    // systems.
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string sep = slash == std::string::npos ? "/" : "";
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
        *tmp = dir + sep + ".sw" + std::to_string(getpid()) + "_" + std::to_string(temp_counter++) + ".tmp";
        fd = open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already in use is worth another try with the next counter value; any other
        // error would recur, so it ends the loop with errno intact for the return below.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno;
    const int e = write_and_close(fd, data, size);
    if (e) unlink(tmp->c_str());
    return e;
}

}  // namespace

bool read_file(const std::string& path, std::string* text, std::string* err) {
    return read_into(path, text, err);
}

bool read_file(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* err) {
    return read_into(path, bytes, err);
}

bool read_file_at_most(const std::string& path, std::size_t max_bytes, std::string* text, std::string* err) {
    return read_into(path, text, err, max_bytes);
}

bool is_regular_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool path_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Each pass takes the text up to the next LF and drops one CR before it. "a\r\n\nb" gives "a", ""
// and "b"; "a\n" gives just "a", because the loop stops once b reaches the end of the text.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        std::size_t n = e - b;
        if (n > 0 && text[b + n - 1] == '\r') n--;
        lines.emplace_back(text, b, n);
        b = e + 1;
    }
    return lines;
}

bool write_file_atomic(const std::string& path, const void* data, std::size_t size, std::string* err) {
    std::string tmp;
    int e = write_temp_beside(path, data, size, &tmp);
    // errno is saved before unlink, which may overwrite it.
    if (!e && rename(tmp.c_str(), path.c_str()) != 0) {
        e = errno;
        unlink(tmp.c_str());
    }
    if (e) {
        set_err(err, std::strerror(e));
        return false;
    }
    return true;
}

bool write_file_new(const std::string& path, const std::string& text, std::string* err, bool* exists) {
    if (exists) *exists = false;
    std::string tmp;
    int e = write_temp_beside(path, text.data(), text.size(), &tmp);
    if (e) {
        set_err(err, std::strerror(e));
        return false;
    }
    // link() gives the whole file its name, and fails rather than replace
    // a file of that name, however recently made.
    if (link(tmp.c_str(), path.c_str()) != 0) e = errno;
    // The temporary name goes whether or not link succeeded. After a success the content stays,
    // since path is then a second name of the same file.
    unlink(tmp.c_str());
    if (e == EPERM || e == ENOTSUP || e == EOPNOTSUPP) {
        // A file system without hard links: the name is taken exclusively
        // and the file written under it.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        e = fd < 0 ? errno : write_and_close(fd, text.data(), text.size());
        // A valid fd proves that the exclusive open created this file, so only a half-written file
        // made here is removed, not one that already stood at path.
        if (fd >= 0 && e) unlink(path.c_str());
    }
    if (e) {
        // EEXIST arrives here from link or from the exclusive open, and both mean that path was
        // taken.
        if (exists) *exists = e == EEXIST;
        set_err(err, std::strerror(e));
        return false;
    }
    return true;
}

bool write_file_atomic(const std::string& path, const std::string& text, std::string* err) {
    return write_file_atomic(path, text.data(), text.size(), err);
}

bool write_file_atomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* err) {
    return write_file_atomic(path, bytes.data(), bytes.size(), err);
}

bool make_folder(const std::string& path, std::string* err) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        set_err(err, std::strerror(ENOTDIR));
        return false;
    }
    // Another process may make the folder between the stat above and this call, so EEXIST is no
    // failure yet; the stat below decides whether a folder stands there.
    if (mkdir(path.c_str(), 0744) != 0 && errno != EEXIST) {
        set_err(err, std::strerror(errno));
        return false;
    }
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        set_err(err, std::strerror(ENOTDIR));
        return false;
    }
    return true;
}

bool make_folders(const std::string& path, std::string* err) {
    // The search starts at index 1 so that the leading slash of an absolute path does not yield an
    // empty folder name.
    for (std::size_t e = path.find('/', 1); e != std::string::npos; e = path.find('/', e + 1)) {
        // Skips the second slash of "a//b", whose prefix "a/" was already made as "a".
        if (path[e - 1] == '/') continue;
        if (!make_folder(path.substr(0, e), err)) return false;
    }
    // With a trailing slash the loop has already made the last folder. An empty path succeeds
    // without making anything.
    return path.empty() || path.back() == '/' || make_folder(path, err);
}

bool make_folder_or_report(const std::string& path, const std::string& shown) {
    std::string err;
    if (make_folder(path, &err)) return true;
    std::fprintf(stderr, "%s: %s\n", shown.c_str(), err.c_str());
    return false;
}
