// The user's hands: real keyboard and mouse input, in screen coordinates.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string_view>

// Holds the keys down in this order, and lets them go in the opposite one.
void PressKeys(std::initializer_list<WORD> keys);
// Letters, digits and '\r'.
void Type(std::string_view text);

void MoveMouse(POINT to);
void Click(POINT at);
void RightClick(POINT at);
// Lets go only once the window has taken hold of the mouse.
void Drag(POINT from, POINT to);
