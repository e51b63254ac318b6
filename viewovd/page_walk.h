// The walk over a page's objects, for the screen, the printer and the text information alike.
#pragma once

#include <functional>

#include "core/page_objects.h"
#include "viewovd/image_cache.h"

// The records of an object last only as long as the call that hands it over.
class PageVisitor {
public:
    virtual void BeginGroup() {}
    virtual void Visit(const TextObject& object) = 0;
    // These two get only what IsDrawable.
    virtual void Visit(const PathObject&) {}
    virtual void Visit(const ImageObject&) {}
    // Asked after every child of a group, whatever it is.
    virtual bool ShouldStop() { return false; }

protected:
    ~PageVisitor() = default;
};

// The decoded image of an id; null when there is none.
using ImageSource = std::function<SharedBitmap(uint32_t id, bool isMask)>;

// Objects that are damaged or lack an image are passed over. Without a source of images only text is visited. False
// when the visitor stopped the walk.
bool WalkPage(const CKXPPage& page, const ImageSource& images, PageVisitor& visitor);
