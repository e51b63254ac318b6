#include "platform/com/dual.h"

#include "platform/win/library.h"

ComPtr<ITypeLib> LoadOwnTypeLibrary() {
    ComPtr<ITypeLib> library;
    ThrowIfFailed(LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, library.Receive()));
    return library;
}

ComPtr<ITypeInfo> LoadOwnTypeInfo(REFGUID type) {
    ComPtr<ITypeInfo> info;
    ThrowIfFailed(LoadOwnTypeLibrary()->GetTypeInfoOfGuid(type, info.Receive()));
    return info;
}
