/*
 * Supplies a benchmark program's entry point as a macro, to be expanded at global scope in just
 * one source of each program.
 */
#pragma once
// The main of a Google Benchmark program, started as the launcher starts.
#include <benchmark/benchmark.h>

#include "comum/inicio.hpp"

// Initialize removes the flags it knows from argv, so it must precede the check, which ends with 1
// on any leftover argument before a benchmark runs.
#define QUORVEL_BENCHMARK_MAIN()                                        \
  int main(int argc, char** argv) {                                     \
    comum::iniciar_processo();                                          \
    ::benchmark::Initialize(&argc, argv);                               \
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    ::benchmark::RunSpecifiedBenchmarks();                              \
    ::benchmark::Shutdown();                                            \
    return 0;                                                           \
  }
