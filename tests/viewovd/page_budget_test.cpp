// Which page bodies the engine keeps, and which it lets go of.
#include "viewovd/page_budget.h"

#include "tests/support/test.h"

namespace {

using Pages = std::vector<int>;

enum class Op { Use, Hold, Release };

struct Step {
    Op op;
    int page;
    uint64_t bytes = 0;  // of a use
    Pages dropped{};     // what a use or a release answers; a hold answers nothing
};

struct Script {
    const char* name;
    size_t recentPages;
    std::vector<Step> steps;
};

const Script kScripts[] = {
    {"pages that nobody holds are let go of, the longest unused first",
     2,
     {{Op::Use, 1, 10},
      {Op::Use, 2, 10},
      {Op::Use, 1, 10},
      {Op::Use, 3, 10, {2}},
      {Op::Use, 4, 10, {1}},
      // Too large for the budget alone, it still stays while it is the latest.
      {Op::Use, 5, 5000, {3, 4}},
      {Op::Use, 6, 10, {5}}}},
    {"a page that is used again keeps the size that it was read with",
     16,
     {{Op::Use, 1, 600},
      {Op::Use, 1, 0},
      {Op::Use, 2, 600, {1}},
      {Op::Hold, 3},
      {Op::Use, 3, 600},
      {Op::Use, 3, 0},
      {Op::Release, 3, 0, {2}}}},
    {"a held page stays until it is released as often as it was held",
     1,
     {{Op::Hold, 7},
      {Op::Hold, 7},
      {Op::Use, 7, 10},
      {Op::Use, 1, 10},
      {Op::Use, 2, 10, {1}},
      {Op::Use, 3, 10, {2}},
      {Op::Release, 7},
      {Op::Release, 7, 0, {3}},
      {Op::Release, 7},
      {Op::Release, 99},
      // Holding a page that was only kept takes it out of the count.
      {Op::Hold, 7},
      {Op::Use, 8, 10},
      {Op::Use, 9, 10, {8}},
      {Op::Release, 7, 0, {9}}}},
    {"a page that is held before it is read costs nothing until it is",
     1,
     {{Op::Hold, 4}, {Op::Release, 4}, {Op::Use, 1, 10}, {Op::Use, 2, 10, {1}}}},
};

}  // namespace

TEST_CASE("the page budget keeps what is held and the latest of the rest, within its count and its bytes") {
    for (const Script& script : kScripts) {
        CAPTURE(script.name);
        PageBudget budget(script.recentPages, 1000);
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const Step& step = script.steps[i];
            CAPTURE(i);
            switch (step.op) {
                case Op::Hold:
                    budget.Hold(step.page);
                    break;
                case Op::Release:
                    CHECK(budget.Release(step.page) == step.dropped);
                    break;
                case Op::Use:
                    CHECK(budget.Use(step.page, step.bytes) == step.dropped);
                    break;
            }
        }
    }
}
