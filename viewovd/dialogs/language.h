// The texts that the engine chooses in code. Which form of a template is shown is the system's own choice.
#pragma once

#include "platform/win/phrase.h"

constexpr Phrase kPrintCaption{L"Print", L"打印"};
