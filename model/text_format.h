// printf-style formatting into a std::string (messages of at most 511 bytes).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
