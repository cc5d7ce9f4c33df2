#pragma once
// The one road from the bridge to the host activity: static methods named by class path, method name
// and JNI signature. The device build installs a JNI channel when the library loads, the desktop runner
// installs the desktop host, and with nothing installed every lookup fails and the game carries on alone.
// Outbound calls run on the game thread; installing a channel may happen on any thread.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One argument of a host call. Strings are UTF-8; the channel converts each to what the host takes.
using HostArg = std::variant<std::string, bool, float>;

class HostChannel {
  public:
    virtual ~HostChannel() = default;

    // Looks the method up and, when it exists, calls it with the arguments. Answers false when the
    // lookup failed, in which case no call was made.
    virtual bool callStaticVoid(const std::string& classPath, const std::string& method,
                                const std::string& signature, const std::vector<HostArg>& args) = 0;
    // Looks up a method without arguments that answers a string and calls it. Answers nothing when the
    // lookup failed; a null answer from the host comes back as an empty string.
    virtual std::optional<std::string> callStaticString(const std::string& classPath,
                                                        const std::string& method,
                                                        const std::string& signature) = 0;

    // The installed channel, or nullptr when the game runs without a host.
    static std::shared_ptr<HostChannel> current();
    // Replaces the installed channel (nullptr removes it) and answers the previous one.
    static std::shared_ptr<HostChannel> install(std::shared_ptr<HostChannel> channel);
};
