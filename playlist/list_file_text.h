#pragma once

#include "core/list_text.h"

#include <string>
#include <string_view>

namespace velquist {

// A list file's text as the scanner reads it, or why the file is not a list.
struct ListFileText {
    bool ok = false;
    ListText text;      // the prefix, then the file's text
    std::string reason; // empty when ok
};

// Turns a list file's bytes into text after `prefix` (ASCII): UTF-16 when the bytes start with
// its byte-order mark (either order) and are valid UTF-16, else UTF-8 (a leading
// byte-order mark dropped), or Windows-1252 when the bytes are not valid UTF-8. A file that
// holds a NUL byte is not a text file and is refused. Every line end becomes CR LF (lists saved on
// Linux end their lines with LF alone), and a last line without a line end gets one, so that the
// scanner, which counts five characters after each comma, keeps every name and time whole.
ListFileText listFileText(std::string_view bytes, std::string_view prefix = {});

} // namespace velquist
