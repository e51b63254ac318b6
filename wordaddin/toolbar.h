// The add-in's toolbar in the word processor.
#pragma once

#include "platform/com/automation.h"

struct Toolbar {
    Automation convert;
    Automation property;
};

// Throws ComError.
Toolbar AddToolbar(const Automation& application);
