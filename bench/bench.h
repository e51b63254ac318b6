// The frame of a benchmark program. Targets are ratios within one run, so they hold on any machine.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

// Each program defines this.
void RunBenchmarks();

double Seconds(const std::function<void()>& work);

// The best time of each piece of work. They take turns, so that a busy machine slows all alike.
std::vector<double> BestSeconds(std::initializer_list<std::function<void()>> works, int rounds = 7);

// Prints a figure beside its target. A miss makes the program's exit code non-zero.
void Report(const char* what, double measured, double atMost, const char* unit = "x");

// Reports the time of the work as a multiple of the baseline's.
void ReportRatio(const char* what, const std::function<void()>& work, const std::function<void()>& baseline,
                 double atMost, int rounds = 7);

// Ends the program when a benchmark did not do the work that it claims to measure.
void Require(bool condition, const char* what);
