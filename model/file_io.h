// Whole-file reading, atomic writing, line splitting and folder making: the
// file mechanics every reader and writer of the program shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a regular file whole. A folder, FIFO or device is refused without
// blocking on it. On failure returns false with the reason ("No such file or
// directory", "not a regular file", ...) in *err when err is not null.
bool read_file(const std::string& path, std::string* text, std::string* err = nullptr);
bool read_file(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* err = nullptr);
// The same for a file that may hold at most max_bytes: a larger one is
// refused before it is read (*err "larger than <max_bytes> bytes").
bool read_file_at_most(const std::string& path, std::size_t max_bytes, std::string* text, std::string* err = nullptr);

// True when path names a regular file (symbolic links followed).
bool is_regular_file(const std::string& path);
// True when path names anything (a dangling symbolic link does not count).
bool path_exists(const std::string& path);

// Lines of a text without their line ends: LF and CRLF both end a line, and a
// last line without a line end counts. An empty text has no lines.
std::vector<std::string> split_lines(const std::string& text);

// Writes the bytes to a private temporary file in the folder of `path` and
// renames it over `path`, so a failure never leaves half a file and `path` is
// either the old file or the new one. The temporary name is short, so every
// name the system takes for `path` works. New files get mode 0666 less the
// umask. On failure returns false with the system's error text in *err.
bool write_file_atomic(const std::string& path, const void* data, std::size_t size, std::string* err);
bool write_file_atomic(const std::string& path, const std::string& text, std::string* err);
bool write_file_atomic(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* err);
// Writes the text as a new file at `path`, whole, never replacing a file:
// a private temporary file beside it is linked to `path`, which fails when
// a file of that name exists, however recently made (on a file system
// without hard links the name is created exclusively and written). On
// failure returns false with the system's error text in *err; *exists
// tells that the name was taken.
bool write_file_new(const std::string& path, const std::string& text, std::string* err, bool* exists = nullptr);

// Makes the folder (mode 0744) when it does not exist. True when it exists as
// a folder afterwards; otherwise false with the system's error text in *err.
bool make_folder(const std::string& path, std::string* err = nullptr);
// The same for every folder of a relative or absolute path in turn
// ("a/b/c" makes a, a/b, a/b/c).
bool make_folders(const std::string& path, std::string* err = nullptr);
// make_folder, reporting a failure on standard error as perror does:
// "<shown>: <reason>". Returns make_folder's result.
bool make_folder_or_report(const std::string& path, const std::string& shown);
