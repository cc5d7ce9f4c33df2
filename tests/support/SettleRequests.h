#pragma once
// Letting every HTTP exchange of a scene test run its course: ticks until no request is in flight and
// then three frames more for what the answers start, three times over, since an answer may send the
// next request. False when a round times out. Header-only, so test programs that do not link the
// HTTP client are not asked to.

#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "support/TickUntil.h"

namespace engine::testing {

inline bool settleRequests() {
    for (int round = 0; round < 3; ++round) {
        if (!tickUntil([] { return HttpClient::getInstance()->pendingCount() == 0; })) return false;
        for (int i = 0; i < 3; ++i) Director::getInstance()->tick(1.0f / 60);
    }
    return true;
}

}  // namespace engine::testing
