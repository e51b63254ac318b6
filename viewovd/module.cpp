#include "viewovd/module.h"

namespace {

std::shared_ptr<const ImageKitLibrary> g_imageKit;
std::shared_ptr<const RasterLibrary> g_gdiRaster;
std::shared_ptr<const RasterLibrary> g_vectorRaster;

template <class Table>
std::shared_ptr<const Table> Load(const wchar_t* fileName) {
    auto library = std::make_shared<const Table>(BesideModule(fileName));
    return *library ? library : nullptr;
}

}  // namespace

void LoadImageKit() {
    g_imageKit = Load<ImageKitLibrary>(L"ImgKit.DLL");
}

void LoadRasterEngines() {
    g_gdiRaster = Load<RasterLibrary>(L"GdiRaster.DLL");
    g_vectorRaster = Load<RasterLibrary>(L"VectorRaster.DLL");
}

void FreeImageKit() {
    g_imageKit = nullptr;
}

void FreeRasterEngines() {
    g_gdiRaster = g_vectorRaster = nullptr;
}

std::shared_ptr<const ImageKitLibrary> ImageKit() {
    return g_imageKit;
}

std::shared_ptr<const RasterLibrary> RasterPlugIn(RasterEngine engine) {
    return engine == RasterEngine::Gdi ? g_gdiRaster : g_vectorRaster;
}
