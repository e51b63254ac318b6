// A text that the user reads, in the two languages of the system.
#pragma once

struct Phrase {
    // Chinese where the ANSI code page is a Chinese one.
    const wchar_t* Text() const;

    const wchar_t* english;
    const wchar_t* chinese;
};
