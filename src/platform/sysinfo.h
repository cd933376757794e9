#pragma once
// The figures of the About box, taken from this platform.
#include <cstdint>
#include <string>

// "Linux v" and the kernel's major and minor version, e.g. "Linux v6.1".
std::string PlatformVersionText();
// The processor's model name as the system reports it, else its architecture.
std::string ProcessorText();
// Total physical memory in KiB (remainder dropped); 0 when unknown.
uint64_t TotalMemoryKB();
// A whole number with a comma between groups of three digits ("###,###,###").
std::string FormatThousands(uint64_t value);
