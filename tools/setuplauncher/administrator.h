// Whether the user may install.
#pragma once

// Whether the user belongs to the Administrators group at all. A deny-only entry counts: that is how an administrator
// looks before elevation, and the installer service makes a check of its own.
bool IsAdministrator();
