// The identifiers of the launcher's resources and controls.
#pragma once

#define IDD_SELECTION 102
#define IDI_LAUNCHER 128
#define IDB_BANNER 131

#define IDC_READER 1000
#define IDC_WRITER 1001
