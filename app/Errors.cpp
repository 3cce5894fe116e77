/*
 * Keeps its own copies of pushed error texts in push order and shows them joined in one box;
 * constructing the stack makes it the one Mediator::errors points to.
 */
#include "app/Errors.h"

#include "core/Mediator.h"
#include "platform/win32.h"

#include <cwchar>
#include <string>

Errors::Errors() { Mediator::errors = this; }

Errors::~Errors() {
    for (wchar_t* entry : entries) delete[] entry;
}

bool Errors::Push(const wchar_t* text) {
    size_t length = std::wcslen(text);
    wchar_t* copy = new wchar_t[length + 1];
    // The terminating null is copied too, so callers may pass temporary strings.
    std::wmemcpy(copy, text, length + 1);
    entries.push_back(copy);
    return true;
}

bool Errors::Show() {
    if (entries.empty()) return true;
    std::wstring message;
    for (const wchar_t* entry : entries) {
        message += entry;
        message += L'\n';
    }
    MessageBoxW(NULL, message.c_str(), L"error", MB_OK);
    return true;
}
