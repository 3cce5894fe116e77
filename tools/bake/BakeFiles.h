// Small file helpers shared by the bake steps.
#pragma once
#include "core/ByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Creates `path` and its parents; true when the folder exists afterwards.
bool MakeDirectories(const std::string& path);

// Writes `bytes` to `path` (creating parent folders) only when the content differs,
// so unchanged resources keep their timestamps.
bool WriteFileIfChanged(const std::string& path, const std::vector<uint8_t>& bytes);
