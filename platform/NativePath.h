// Resource paths are wide strings written with slashes or backslashes; the files are
// opened through the C library, which takes UTF-8 and slashes only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// UTF-8 form of `path` with every backslash turned into a slash.
std::string NativePath(const wchar_t* path);

// Appends the whole contents of the file at `path` (a NativePath) to `bytes`; false when
// it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes);
