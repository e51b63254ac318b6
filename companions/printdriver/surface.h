// The open page of a job. It takes the few things that a document can hold, in page units, and clips them as the
// device context says.
#pragma once

#include <map>

#include "companions/printdriver/backdrop.h"
#include "companions/printdriver/clipper.h"
#include "companions/printdriver/job.h"

struct PageLayout {
    SIZE size;
    RECT frame;         // the page without its margins
    int dpi;            // page units to the inch
    Point sourcePixel;  // the size of a pixel of the device for which the page was drawn
};

// What could not be printed as it was drawn, or was mended to be printed, in words for the user, and how often.
using Omissions = std::map<std::string, int>;

// Thrown by a surface without a backdrop when it turns out to need one. Nothing has been stored for the request.
struct BackdropNeeded {};

class Surface : Pinned {
public:
    Surface(Job& job, const PageLayout& layout, Backdrop* backdrop, Omissions& omissions);

    // Where the metafile is played.
    HDC Dc() const { return dc_; }
    const PageLayout& Layout() const { return layout_; }
    bool HasBackdrop() const { return backdrop_; }
    Clipper& Clip() { return clipper_; }
    void Omit(const std::string& what) { ++omissions_["not printed: " + what]; }
    void Mend(const std::string& what) { ++omissions_["mended " + what]; }

    // Those with `within` show only inside that shape, where it is given.
    void Fill(const Outline& shape, COLORREF colour, const Outline* within = nullptr);
    void Draw(const Picture& picture, const KXPBltPos& position, const Outline* within = nullptr);

    // A fill of this width may fall between the pixels of a screen.
    bool IsThin(double width) const;
    // GDI draws a line of this width one pixel of the page wide, as a document's thinnest line is.
    static bool IsHairline(double width);
    // Lines without curves, which a reader draws with round ends and corners, so many steps of a document's pen
    // wide: one pixel at every zoom for none.
    void DrawLines(const Outline& lines, COLORREF colour, uint16_t steps = 0, const Outline* within = nullptr);

    // False when the writer refuses the run.
    bool Write(const KXPText& text, const KXFontInfo& font, const KXFontFile& file, const KXPMix& mix,
               const RECT& bounds);

    // Has the current record printed as the pixels that it will change on the backdrop, all of them within the area.
    void Rasterize(RECT area);
    // On a surface that can have no backdrop: Rasterize names what it leaves out instead.
    void LeaveOutMixing(const std::string& what) { leftOut_ = what; }
    // Stores what Rasterize has gathered.
    void Flush();

private:
    template <class Store>
    void Clipped(const RECT& bounds, const Outline* within, Store store);
    void StorePath(const Outline& shape, const KXPPath* clip, const KXPPen* pen, const KXPBrush* brush);
    void StorePicture(const Picture& picture, const KXPBltPos& position, const KXPPath* clip);

    Job& job_;
    const PageLayout& layout_;
    Backdrop* backdrop_;
    Omissions& omissions_;
    UniqueBitmap blank_;
    BitmapDC dc_;
    Clipper clipper_;
    std::optional<std::string> leftOut_;
};
