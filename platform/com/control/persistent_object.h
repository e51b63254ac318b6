// The fourth layer of a control: its stock properties, which a container stores along with its extent.
#pragma once

#include "platform/com/control/view_object.h"

class PersistentObject : public WithInterfaces<ViewObject, IPersistStreamInit, IPersistStorage, ISpecifyPropertyPages> {
public:
    STDMETHODIMP GetClassID(CLSID* id) override;
    STDMETHODIMP IsDirty() override { return dirty_ ? S_OK : S_FALSE; }

    STDMETHODIMP InitNew() override { return S_OK; }
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

    STDMETHODIMP InitNew(IStorage*) override { return S_OK; }
    STDMETHODIMP Load(IStorage* storage) override;
    STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override;
    STDMETHODIMP SaveCompleted(IStorage*) override { return S_OK; }
    STDMETHODIMP HandsOffStorage() override { return S_OK; }

    STDMETHODIMP GetPages(CAUUID* pages) override;

protected:
    using WithInterfaces::WithInterfaces;

    // S_FALSE when a watcher of the property objects.
    template <class Value>
    HRESULT PutStockProperty(DISPID property, Value& field, Value value) {
        return ComGuarded([&] {
            const auto alive = KeepAlive();
            if (!MayEdit(property)) return S_FALSE;
            field = value;
            dirty_ = true;
            OnPropertiesChanged();
            ReportChanged(property);
            return S_OK;
        });
    }

    virtual void OnPropertiesChanged() { ReportViewChanged(); }

    VARIANT_BOOL enabled_ = VARIANT_TRUE;
    bool dirty_ = false;
};
