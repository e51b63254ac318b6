// Metafiles for OVDPrint to print, and running it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "core/bytes.h"

// Logical units are pixels of a screen, of 96 dots an inch unless the page is drawn for another. It is as many of them
// wide and high.
constexpr int kPageSide = 192;

// A square page of that many pixels a side, of a device with that many dots an inch across and down: its pixels
// need not be square.
void SavePage(const std::wstring& path, const std::function<void(HDC)>& draw, LONG side = kPageSide,
              SIZE dpi = {96, 96});

// Adds a record that no call of GDI would write on every system.
void AddRecord(HDC dc, DWORD type, const std::vector<DWORD>& fields);

// These last until the page is saved.
void UseObject(HDC dc, HGDIOBJ object);
void UseFont(HDC dc, const wchar_t* face, int em, int weight = FW_NORMAL, int degrees = 0);

void Write(HDC dc, int x, int y, std::wstring_view text);

struct Outcome {
    DWORD exitCode;
    std::string messages;
};

Outcome RunPrint(const std::wstring& arguments);

// Into the working folder. Fails the test unless it succeeds without a message.
void PrintAs(const std::wstring& document, const std::wstring& pages);
