/*
 * Holds the hooks in one function-local object, built on first use; reset() assigns over it, so
 * references from get() stay valid.
 */
#include "screens/ScreenHooks.h"

ScreenHooks& ScreenHooks::get() {
    static ScreenHooks hooks;
    return hooks;
}

void ScreenHooks::reset() { get() = ScreenHooks{}; }
