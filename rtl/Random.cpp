#include "Random.h"

// Seeded before anything runs, on every thread, with 1.
constinit thread_local std::uint64_t RandomState = SeededRandomState(1);
