#pragma once

#include <cstddef>

// Counts calls of the global operator new in this executable, to show that a steady frame allocates nothing.
namespace alloc_count {
size_t Allocations();
}
