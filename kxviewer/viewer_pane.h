// The link between a viewer control and a control that shows another side of its document.
#pragma once

#include "kxviewer/view_state.h"

// The end of the thumbnail and bookmark controls. A pane follows the viewer that linked it last.
class ViewerPane {
public:
    bool Follows(const ViewState& state) const { return state_ == &state; }

    void Follow(ViewState* state) {
        OnLeave();
        state_ = state;
    }

protected:
    // Null without a viewer, or while that has no document.
    ShownDocument* Document() const { return state_ ? state_->document.get() : nullptr; }

    // The pane is about to stop following its viewer, if it has one.
    virtual void OnLeave() {}

    ViewState* state_ = nullptr;
};

// The viewer's end. It leaves a pane alone once another viewer has taken that over.
template <class Pane>
class PaneLink : Pinned {
public:
    explicit PaneLink(ViewState& state) : state_(state) {}
    ~PaneLink() { Set(nullptr); }

    ComPtr<Pane> Get() const { return pane_; }

    void Set(ComPtr<Pane> pane) {
        const ComPtr<Pane> old = std::exchange(pane_, pane);
        if (old && old->Follows(state_)) {
            old->Follow(nullptr);
            old->Refresh();
        }
        if (pane) pane->Follow(&state_);
        Refresh();
    }

    void Refresh() const {
        if (const ComPtr<Pane> pane = pane_; pane && pane->Follows(state_)) pane->Refresh();
    }

private:
    ViewState& state_;
    ComPtr<Pane> pane_;
};
