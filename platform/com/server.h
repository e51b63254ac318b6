// The frame of an in-process server: what its four exported functions do.
#pragma once

#include <span>
#include <vector>

#include "platform/com/object.h"
#include "platform/com/registrar.h"

struct ComClass {
    const CLSID& id;
    ComRoot* (*create)();
};

template <class Object>
ComRoot* NewComObject() {
    return new Object;
}

// A script of registrar.h, in UTF-8, among the module's resources of the type REGISTRY. Besides its own variables
// it may use %MODULE%, the module's path, and %LIBID%, the identifier of its type library.
struct RegistryResource {
    int id;
    ScriptVariables variables;
};

// As the registry holds it, in braces.
std::wstring GuidText(REFGUID guid);

HRESULT GetClassObject(std::span<const ComClass> classes, REFCLSID classId, REFIID iid, void** out);
HRESULT CanUnloadNow();

// The scripts and the module's type library. Both throw ComError.
void RegisterServer(const std::vector<RegistryResource>& scripts);
void UnregisterServer(const std::vector<RegistryResource>& scripts);
