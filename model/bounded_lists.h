// Pending and segment lists of fixed capacity inside the frame record: an
// entry past the capacity is refused with a message, never written.
#pragma once

#include <cstdint>
#include <string>

#include "model/ui_hooks.h"

// "No room for another <what>:\nthe list holds <cap>."
std::string full_list_message(const char* what, int cap);

// Appends the entry behind items[0..*count-1]. Returns true, or false after
// full_list_message when the list holds cap entries already. A negative
// count reads as 0.
template <class T>
bool bounded_append(T* items, std::int32_t* count, int cap, const T& entry, const char* what) {
    if (!items || !count) return false;
    if (*count < 0) *count = 0;
    if (*count >= cap) {
        confirm_msg(full_list_message(what, cap));
        return false;
    }
    items[(*count)++] = entry;
    return true;
}

// The same for a list declared as an array of the record.
template <class T, std::size_t N>
bool bounded_append(T (&items)[N], std::int32_t& count, const T& entry, const char* what) {
    return bounded_append(items, &count, static_cast<int>(N), entry, what);
}
