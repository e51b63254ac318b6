// Stands in for the installer service: notes the package's name in C:\ran.txt, and ends with the number in the package.
#include <filesystem>
#include <fstream>

int wmain(int, wchar_t** argv) {
    const std::filesystem::path package = argv[1];
    std::ofstream("C:\\ran.txt", std::ios::app) << package.stem().string() << ' ';
    int outcome = 0;
    std::ifstream(package) >> outcome;
    return outcome;
}
