#pragma once

namespace quillmere::bench {

inline constexpr char kMemoryFigure[] = "Memory/32767";

// True for the argument that starts this program as a memory probe.
bool isMemoryProbe(const char* argument);
// Runs the probe the argument names and prints its peak resident memory in kB.
int runMemoryProbe(const char* argument);

void registerMemoryFigure();

} // namespace quillmere::bench
