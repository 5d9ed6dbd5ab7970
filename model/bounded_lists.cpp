// Messages of the bounded lists.
#include "model/bounded_lists.h"

#include <cstdio>

// Builds the refusal text, cut to 95 characters, with "entry" for a null name.
std::string full_list_message(const char* what, int cap) {
    char text[96];
    std::snprintf(text, sizeof text, "No room for another %s:\nthe list holds %d.", what ? what : "entry", cap);
    return text;
}
