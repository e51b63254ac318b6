// A print job from its dialog to its end.
#pragma once

#include "viewovd/document.h"

// VR_OK when the job has been printed or the user has stopped it, VR_CANCELLED when the user did not start it, and
// VR_FAILED once the user has been told what has failed.
int ViewPrintJob(ViewDocRecord& doc, HWND parent, int currentPage);
