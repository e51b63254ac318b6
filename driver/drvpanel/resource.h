// The identifiers of DrvPanel's resources.
#pragma once

#define IDS_TITLE 101
#define IDS_PAPER 102
#define IDI_PRINTER 102
