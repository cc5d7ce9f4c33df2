/*
 * Holds the one set of links, created empty on first use.
 */
#include "platform/HostLinks.h"

HostLinks& HostLinks::get() {
    static HostLinks links;
    return links;
}

// Assigns in place, so references from get() stay valid but see empty links.
void HostLinks::reset() { get() = HostLinks{}; }
