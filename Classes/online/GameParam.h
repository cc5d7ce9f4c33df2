#pragma once
// The online parameters: switches the operator sets on a server ("openad", "recommend",
// "adviewidkey"), fetched once at launch and kept in memory. Until the answer has arrived, and when
// it never arrives, every lookup answers the empty value, so every switch is off.
//
// One process-wide instance; used on the game thread only (the answer arrives there too).

#include <functional>
#include <string>

#include "engine/net/HttpRequestHandle.h"
#include "online/GameParamReader.h"

namespace engine {
struct HttpResponse;
}

class GameParam {
  public:
    using CompletionHandler = std::function<void(online::ParamMap)>;

    static GameParam* getInstance();
    // Forgets the parameters and drops a request in flight (tests).
    static void reset();

    // Asks the online-parameter server (OnlineSettings::paramServer) for this game key's list.
    // An empty key shows a message box and sends nothing.
    void loadParamFromServer(const std::string& gameKey, CompletionHandler handler);

    // "" when absent.
    std::string getParam(const std::string& name) const;
    // Read as atoi would; 0 when absent.
    int getParamInt(const std::string& name) const;
    // Read as strtod would, narrowed to float; 0 when absent.
    float getParamFloat(const std::string& name) const;

    // Handles the server's answer; null means no response object arrived.
    void GetGameParamResponse(const engine::HttpResponse* response);

    static constexpr const char* kPath = "/QKGameServer/app/v1/gameParam/";
    static constexpr const char* kStoredIdKey = "adviewidkey";

  private:
    GameParam() = default;

    online::ParamMap params_;
    CompletionHandler handler_;
    engine::HttpRequestHandle request_;
};
