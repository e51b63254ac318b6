// The identifiers of KXMon's resources.
#pragma once

#define IDS_PORT_DESCRIPTION 500
#define IDS_MONITOR_NAME 507
