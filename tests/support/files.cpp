#include "tests/support/files.h"

#include <map>

#include "core/stream.h"
#include "platform/win/bindings.h"
#include "platform/win/handle.h"
#include "platform/win/library.h"
#include "platform/win/text.h"

std::wstring BinPath(std::wstring_view fileName) {
    std::wstring path = ModulePath();
    path.erase(path.rfind(L'\\'));
    return path.erase(path.rfind(L'\\')).append(L"\\bin\\").append(fileName);
}

const RasterLibrary& BuiltPlugIn(const std::wstring& fileName) {
    static std::map<std::wstring, RasterLibrary> libraries;
    const RasterLibrary& library = libraries.try_emplace(fileName, BinPath(fileName)).first->second;
    if (!library) throw std::runtime_error(WideToAnsi(fileName) + " does not load");
    return library;
}

ByteBuffer LoadFile(const std::wstring& path) {
    if (CKXFile file; file.Open(path.c_str(), KXFILE_READ) == CKXFile::kDone) {
        ByteBuffer bytes(file.GetSize());
        if (file.Read(bytes.data(), bytes.size()) == bytes.size()) return bytes;
    }
    throw std::runtime_error("cannot read " + WideToAnsi(path));
}

void SaveFile(const std::wstring& path, Bytes bytes) {
    CKXFile file;
    if (file.Open(path.c_str(), KXFILE_WRITE | KXFILE_CREATE) != CKXFile::kDone || !file.SetSize(0) ||
        file.Write(bytes.data(), bytes.size()) != bytes.size()) {
        throw std::runtime_error("cannot write " + WideToAnsi(path));
    }
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ByteBuffer Hex(std::string_view digits) {
    std::string packed(digits);
    std::erase(packed, ' ');
    ByteBuffer bytes;
    for (size_t i = 0; i < packed.size(); i += 2) {
        bytes.push_back(std::stoi(packed.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

std::set<std::wstring> FilesIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    const Unique<HANDLE, FindClose> search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    for (bool more = search.get() != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search.get(), &found)) {
        names.insert(found.cFileName);
    }
    names.erase(L".");
    names.erase(L"..");
    return names;
}
