// The sample's chart, table and diagrams. Each takes the page's whole measure, from the given top on.
#pragma once

#include "demo/sheet.h"

void DrawChart(Sheet& sheet, double top, double height);
void DrawTable(Sheet& sheet, double top);
// A row of dials, one for each place.
void DrawDials(Sheet& sheet, double top, int day);
// The way from a program to its documents.
void DrawPrintPath(Sheet& sheet, double top);
