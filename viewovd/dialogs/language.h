// The texts that the engine chooses in code. Which form of a template is shown is the system's own choice.
#pragma once

struct Phrase {
    // Chinese where the ANSI code page is a Chinese one.
    const wchar_t* Text() const;

    const wchar_t* english;
    const wchar_t* chinese;
};

constexpr Phrase kPrintCaption{L"Print", L"打印"};
