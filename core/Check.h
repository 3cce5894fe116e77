// Failure texts are the failed call's own source text: these macros run a call and, when
// it fails, push the call exactly as written onto the error stack and return false from
// the enclosing function.
#pragma once
#include "app/Errors.h"
#include "core/Mediator.h"

#define VELL_WIDEN_(text) L##text
// The wide form of a string literal. Inside a macro, VELL_WIDE_STRING(#call) gives the
// argument's text as written: # takes it before any macro in it is expanded.
#define VELL_WIDE_STRING(text) VELL_WIDEN_(text)

// For calls that report failure as false, zero or null.
#define VELL_CHECK(call)                                     \
    do {                                                     \
        if (!(call)) {                                       \
            Mediator::errors->Push(VELL_WIDE_STRING(#call)); \
            return false;                                    \
        }                                                    \
    } while (0)

// For calls that return an HRESULT.
#define VELL_CHECK_HR(call)                                  \
    do {                                                     \
        if (FAILED(call)) {                                  \
            Mediator::errors->Push(VELL_WIDE_STRING(#call)); \
            return false;                                    \
        }                                                    \
    } while (0)
