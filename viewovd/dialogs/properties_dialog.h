// The dialog that shows a document's properties.
#pragma once

#include "viewovd/document.h"

int ViewDocPropDialog(const ViewDocRecord& doc, HWND parent);
