// Putting files where the spooler loads them from, and taking them away. Failures are thrown as Win32Error.
#pragma once

#include <string>

// Both end in a backslash.
std::wstring SystemFolder();
std::wstring DriverFolder();

bool IsFile(const std::wstring& path);

// Both cope with a library that is loaded: it is moved aside, and goes at the next start of the system.
void InstallFile(const std::wstring& source, const std::wstring& target);
void RemoveFile(const std::wstring& path);
