/*
 * Keeps one process-wide hook table, created on first use and emptied by reset().
 */
#include "play/PlayHooks.h"

bool g_ktplay = false;

PlayHooks& PlayHooks::get() {
    static PlayHooks hooks;
    return hooks;
}

void PlayHooks::reset() { get() = PlayHooks{}; }
