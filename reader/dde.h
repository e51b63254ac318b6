// The DDE server through which the shell hands documents to a reader that is running. It keeps no state.
#pragma once

#include <windows.h>

#include <string>

// Each takes the parameters of its message, as the server's window got it.
void AnswerDdeInitiate(HWND server, WPARAM wParam, LPARAM lParam);
// Acknowledges the command and answers its first quoted argument, whatever its verb; empty when it has none.
std::wstring AcceptDdeExecute(HWND server, WPARAM wParam, LPARAM lParam);
void AnswerDdeTerminate(HWND server, WPARAM wParam, LPARAM lParam);
