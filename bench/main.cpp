// Entry point of the benchmarks program.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
