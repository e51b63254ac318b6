// The keys that turn the active document's pages, in the document and in its thumbnails alike.
#pragma once

#include "platform/ui/frame_site.h"
#include "reader/resource.h"

// Home and End go to the first and to the last page. False for any other key.
inline bool PostFirstOrLastPage(const FrameSite& frame, WPARAM key) {
    if (key != VK_HOME && key != VK_END) return false;
    frame.PostCommand(key == VK_HOME ? ID_PAGE_FIRST : ID_PAGE_LAST);
    return true;
}
