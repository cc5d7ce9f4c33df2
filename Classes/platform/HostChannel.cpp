/*
 * Keeps the installed channel in one mutex-guarded shared pointer that any thread may read or
 * swap.
 */
#include "platform/HostChannel.h"

#include <mutex>

namespace {

std::mutex g_channelMutex;
std::shared_ptr<HostChannel> g_channel;

}  // namespace

// Returning a shared copy keeps the channel alive through a caller's host call, even if another
// thread installs a different one meanwhile.
std::shared_ptr<HostChannel> HostChannel::current() {
    std::lock_guard lock(g_channelMutex);
    return g_channel;
}

std::shared_ptr<HostChannel> HostChannel::install(std::shared_ptr<HostChannel> channel) {
    std::lock_guard lock(g_channelMutex);
    // After the swap the parameter holds the previous channel, so its last release happens in the
    // caller, outside the lock.
    std::swap(g_channel, channel);
    return channel;
}
