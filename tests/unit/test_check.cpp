/*
 * Tests VELL_CHECK and VELL_CHECK_HR. When the checked call fails, the macro makes the enclosing
 * function return false at once, and one entry with the call's source text, exactly as written, is
 * expected in the Errors object the test built before the call. When the call succeeds, execution
 * goes on and nothing is recorded. An HRESULT check fails only on failure codes.
 */
#include "app/Errors.h"
#include "core/Check.h"
#include "core/Mediator.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

bool Succeeds(int) { return true; }
bool Fails(int) { return false; }
HRESULT Result(HRESULT hr) { return hr; }

// `reached` shows how far the function got: 0 when the first check fails, 1 when the HRESULT check
// fails, 2 when both pass.
bool CheckedCalls(bool firstFails, HRESULT second, int* reached) {
    int value = 7;
    VELL_CHECK(firstFails ? Fails(value) : Succeeds(value));
    *reached = 1;
    VELL_CHECK_HR(Result(second));
    *reached = 2;
    return true;
}

// Returns a count placeholder instead of indexing when there is not exactly one entry, so an extra
// or missing entry shows in the failure message.
std::wstring OnlyEntry(const Errors& errors) {
    return errors.Entries().size() == 1 ? errors.Entries()[0] : L"<" + std::to_wstring(errors.Entries().size()) + L" entries>";
}

TEST(Check, AFailedCallPushesItsOwnTextAndReturnsFalse) {
    Errors errors;
    int reached = 0;
    EXPECT_FALSE(CheckedCalls(true, S_OK, &reached));
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(OnlyEntry(errors), L"firstFails ? Fails(value) : Succeeds(value)");
}

// S_FALSE is a success code, so it passes like S_OK; only the two failure codes stop the function
// after the first check.
TEST(Check, HresultCallsFailOnlyOnFailureCodes) {
    struct Case {
        HRESULT hr;
        bool passes;
    } cases[] = {{S_OK, true}, {S_FALSE, true}, {E_FAIL, false}, {E_INVALIDARG, false}};
    for (const Case& c : cases) {
        Errors errors;
        int reached = 0;
        EXPECT_EQ(CheckedCalls(false, c.hr, &reached), c.passes) << std::hex << c.hr;
        EXPECT_EQ(reached, c.passes ? 2 : 1);
        if (c.passes) EXPECT_TRUE(errors.Entries().empty());
        else EXPECT_EQ(OnlyEntry(errors), L"Result(second)");
    }
}

// wcslen gives 5, which is not above 9, so nullptr is assigned and the check fails. The text must
// keep the assignment, the L prefixes and the quotes unchanged.
bool PushesQuotedText() {
    const wchar_t* reset = nullptr;
    VELL_CHECK(reset = (wcslen(L"reset") > 9 ? L"reset" : nullptr));
    return true;
}

// The text must keep the name ERROR_ALREADY_EXISTS and the extra parentheses, not the macro's
// expanded value.
bool ChecksTheLockError() {
    VELL_CHECK((GetLastError() != ERROR_ALREADY_EXISTS));
    return true;
}

TEST(Check, MacrosInTheCallStayUnexpandedInTheText) {
    Errors errors;
    SetLastError(ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(ChecksTheLockError());
    EXPECT_EQ(OnlyEntry(errors), L"(GetLastError() != ERROR_ALREADY_EXISTS)");
    SetLastError(ERROR_SUCCESS);
    EXPECT_TRUE(ChecksTheLockError());
}

TEST(Check, TextKeepsQuotesAndSpacingAsWritten) {
    Errors errors;
    EXPECT_FALSE(PushesQuotedText());
    EXPECT_EQ(OnlyEntry(errors), L"reset = (wcslen(L\"reset\") > 9 ? L\"reset\" : nullptr)");
}

} // namespace
