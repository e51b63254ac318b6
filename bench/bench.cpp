#include "bench/bench.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

bool g_missed = false;

}  // namespace

double Seconds(const std::function<void()>& work) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

std::vector<double> BestSeconds(std::initializer_list<std::function<void()>> works, int rounds) {
    std::vector<double> best(works.size(), INFINITY);
    while (rounds-- > 0) {
        for (auto time = best.begin(); const auto& work : works) {
            *time = std::min(*time, Seconds(work));
            ++time;
        }
    }
    return best;
}

void Report(const char* what, double measured, double atMost, const char* unit) {
    const bool met = measured <= atMost;
    g_missed |= !met;
    std::printf("%-76s %7.2f %-2s  target %6.2f  %s\n", what, measured, unit, atMost, met ? "met" : "MISSED");
    std::fflush(stdout);
}

void ReportRatio(const char* what, const std::function<void()>& work, const std::function<void()>& baseline,
                 double atMost, int rounds) {
    const auto best = BestSeconds({work, baseline}, rounds);
    Report(what, best[0] / best[1], atMost);
}

void Require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

int wmain() {
    try {
        RunBenchmarks();
    } catch (const std::exception& error) {
        std::printf("The benchmark failed: %s\n", error.what());
        return 2;
    }
    return g_missed;
}
