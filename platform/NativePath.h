// Resource paths are wide strings written with slashes or backslashes; the files are
// opened through the C library, which takes UTF-8 and slashes only.
#pragma once
#include <string>

// UTF-8 form of `path` with every backslash turned into a slash.
std::string NativePath(const wchar_t* path);
