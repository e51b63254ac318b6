// What all documents of the engine share: the libraries beside it, and the choice of raster plug-in.
#pragma once

#include <atomic>
#include <memory>

#include "platform/win/bindings.h"

constexpr ViewEngineInfo kEngineInfo{"OVD Parser", "OVD", "Orvela", 9, 1, "OVD format parser."};

// The values are qualities too: any other than 0 means Vector.
enum class RasterEngine { Gdi = 0, Vector = 1 };

// For the documents that are opened from now on.
inline std::atomic<RasterEngine> g_engineChoice = RasterEngine::Vector;

// No other call into the engine may run beside these. A library that is missing or incomplete stays unbound.
void LoadImageKit();
void LoadRasterEngines();
void FreeImageKit();
void FreeRasterEngines();

// Null while unbound. A library stays loaded for as long as anyone holds it.
std::shared_ptr<const ImageKitLibrary> ImageKit();
std::shared_ptr<const RasterLibrary> RasterPlugIn(RasterEngine engine);
