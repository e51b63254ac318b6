// Which page bodies the engine keeps, and which it lets go of.
#include "viewovd/page_budget.h"

#include "tests/support/test.h"

using Pages = std::vector<int>;

TEST_CASE("pages that nobody holds are let go of, the longest unused first") {
    PageBudget budget(2, 1000);
    CHECK(budget.Use(1, 10) == Pages{});
    CHECK(budget.Use(2, 10) == Pages{});
    CHECK(budget.Use(1, 10) == Pages{});
    CHECK(budget.Use(3, 10) == Pages{2});
    CHECK(budget.Use(4, 10) == Pages{1});
    // Too large for the budget alone, it still stays while it is the latest.
    CHECK(budget.Use(5, 5000) == Pages{3, 4});
    CHECK(budget.Use(6, 10) == Pages{5});
}

TEST_CASE("a page that is used again keeps the size that it was read with") {
    PageBudget budget(16, 1000);
    CHECK(budget.Use(1, 600) == Pages{});
    CHECK(budget.Use(1, 0) == Pages{});
    CHECK(budget.Use(2, 600) == Pages{1});

    budget.Hold(3);
    CHECK(budget.Use(3, 600) == Pages{});
    CHECK(budget.Use(3, 0) == Pages{});
    CHECK(budget.Release(3) == Pages{2});
}

TEST_CASE("a held page stays until it is released as often as it was held") {
    PageBudget budget(1, 1000);
    budget.Hold(7);
    budget.Hold(7);
    CHECK(budget.Use(7, 10) == Pages{});
    for (const int page : {1, 2, 3}) {
        budget.Use(page, 10);
    }
    CHECK(budget.Release(7) == Pages{});
    CHECK(budget.Release(7) == Pages{3});
    CHECK(budget.Release(7) == Pages{});
    CHECK(budget.Release(99) == Pages{});

    // Holding a page that was only kept takes it out of the count.
    budget.Hold(7);
    CHECK(budget.Use(8, 10) == Pages{});
    CHECK(budget.Use(9, 10) == Pages{8});
    CHECK(budget.Release(7) == Pages{9});
}

TEST_CASE("a page that is held before it is read costs nothing until it is") {
    PageBudget budget(1, 1000);
    budget.Hold(4);
    CHECK(budget.Release(4) == Pages{});
    budget.Use(1, 10);
    CHECK(budget.Use(2, 10) == Pages{1});
}
