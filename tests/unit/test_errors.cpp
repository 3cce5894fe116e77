/*
 * Tests Errors, a list of wide-string entries that registers itself as Mediator::errors when
 * constructed. Push stores its own copy of the text, so later changes to the caller's buffer do
 * not show. Show writes every entry to stderr and removes none.
 */
#include "app/Errors.h"
#include "core/Mediator.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

TEST(Errors, PushKeepsPrivateCopiesInOrder) {
    Errors errors;
    EXPECT_EQ(Mediator::errors, &errors);
    wchar_t text[] = L"CreateWin()";
    EXPECT_TRUE(errors.Push(text));
    std::wcscpy(text, L"changed!!!!");
    errors.Push(L"VellApplication vellApplication(hInstance, &result)");
    ASSERT_EQ(errors.Entries().size(), 2u);
    EXPECT_STREQ(errors.Entries()[0], L"CreateWin()");
    EXPECT_STREQ(errors.Entries()[1], L"VellApplication vellApplication(hInstance, &result)");
}

// An empty list prints nothing. Calling Show twice must print the lines in order twice, and the
// output must also contain the word error.
TEST(Errors, ShowPrintsEveryEntryOnItsOwnLineAndConsumesNothing) {
    Errors errors;
    testing::internal::CaptureStderr();
    errors.Show();
    const std::string empty = testing::internal::GetCapturedStderr();
    EXPECT_EQ(empty, "");

    errors.Push(L"(GetLastError() != ERROR_ALREADY_EXISTS)");
    errors.Push(L"CheckAbility()");
    testing::internal::CaptureStderr();
    errors.Show();
    errors.Show();
    const std::string shown = testing::internal::GetCapturedStderr();
    const std::string lines = "(GetLastError() != ERROR_ALREADY_EXISTS)\nCheckAbility()\n";
    const size_t first = shown.find(lines);
    ASSERT_NE(first, std::string::npos) << shown;
    EXPECT_NE(shown.find(lines, first + lines.size()), std::string::npos) << shown;
    EXPECT_NE(shown.find("error"), std::string::npos);
}

} // namespace
