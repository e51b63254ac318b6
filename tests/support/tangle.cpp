#include "tests/support/tangle.h"

#include <random>

#include "tests/support/print_job.h"

OwnedPath Tangle(int points, const RECT& box, uint32_t seed, uint16_t flags) {
    std::mt19937 random(seed);
    const auto within = [&](LONG from, LONG to) { return static_cast<int32_t>(from + random() % (to - from)); };
    std::vector<KXPPoint> figure;
    for (int i = 0; i < points; ++i) {
        const int32_t x = within(box.left, box.right);
        figure.push_back({x, within(box.top, box.bottom)});
    }
    OwnedPath path(flags);
    path.AddFigure(std::move(figure));
    return path;
}

void PrintTangleDocument(const std::wstring& path, uint32_t seed) {
    const OwnedPath tangle = Tangle(8'000, {80, 80, 720, 720}, seed);
    PrintJob job(path);
    job.NewPage(kTanglePage);
    job.Fill(*tangle, RGB(0, 0, 0), tangle.get());
    job.Box({0, 760, 800, 800}, RGB(0, 0, 0));
    job.Finish();
}
