// The benchmark program's one count of heap allocations (its replacement operator new lives in
// actions_bench.cpp): the allocations made so far by the whole program.
#pragma once

long benchAllocations();
