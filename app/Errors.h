// The error stack: the program's only error channel. A failed operation pushes the text
// of the failed call; every caller up the chain pushes its own, so the final box reads
// like a call trace from the innermost failure outward.
#pragma once
#include <vector>

class Errors {
public:
    Errors();
    ~Errors();
    Errors(const Errors&) = delete;
    Errors& operator=(const Errors&) = delete;

    bool Push(const wchar_t* text);
    // Shows all entries, one per line, in one "error" box; nothing when empty.
    bool Show();

    const std::vector<wchar_t*>& Entries() const { return entries; }

private:
    std::vector<wchar_t*> entries;
};
