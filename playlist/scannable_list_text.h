#pragma once

#include "core/list_text.h"

#include <cstddef>

namespace velquist {

// A list's text with its hand-written lines put in the form the scanner reads, and the way
// back to the lines as they were written.
struct ScannableListText {
    ListText text;        // what the scanner reads
    ListText given;       // the text as it was given, kept only when a line changed
    bool changed = false; // false: `text` is the given text itself, and `given` is empty
    std::size_t prefixLength = 0;

    // The line (from 1) of the given text that line `line` (from 1) of `text` is: blank
    // lines were left out, so a later line of `text` stands further down in the given one.
    std::size_t givenLine(std::size_t line) const;
};

// Makes hand-written lines scannable. The scanner takes exactly three characters after each
// comma as the time and then skips the line end, so a time written "2", " 45 " or "120  ",
// or a blank line, shifts every name after it. After the first `prefixLength` characters
// (which stay as they are) and with every line ending in CR LF, each line is read to its end:
//  - a line of blanks only (spaces, tabs), or empty, is left out;
//  - a line whose part after its comma is exactly three characters stays as it is;
//  - a line whose part after its one comma is one to three digits with blanks around them
//    becomes `name,DDD`, the digits zero-padded to three;
//  - any other line (no comma, two commas, letters or four digits in its time) stays as it
//    is, so that it reads as it always did, a malformed line included.
// A text that needs no change is given back as it is, without a copy.
ScannableListText scannableListText(ListText text, std::size_t prefixLength);

} // namespace velquist
