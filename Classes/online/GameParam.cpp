/*
 * Fetches the online parameters and answers lookups from memory. loadParamFromServer stores the
 * handler and sends the request; GetGameParamResponse merges a usable answer into params_, calls
 * the handler and then stores the ad view key. A failed or unreadable answer leaves params_ as it
 * was and does not call the handler.
 */
#include "online/GameParam.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/base/ParseNumber.h"
#include "engine/net/FormEncoding.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MessageBox.h"
#include "online/OnlineSettings.h"

namespace {
std::unique_ptr<GameParam> s_instance;
}  // namespace

GameParam* GameParam::getInstance() {
    // The constructor is private, so std::make_unique could not reach it.
    if (!s_instance) s_instance.reset(new GameParam());
    return s_instance.get();
}

void GameParam::reset() { s_instance.reset(); }

void GameParam::loadParamFromServer(const std::string& gameKey, CompletionHandler handler) {
    // Returns before handler_ is touched, so an empty key leaves an earlier fetch and its handler
    // in place.
    if (gameKey.empty()) {
        engine::MessageBox::show("在线参数gamekey不能为空", "Error");
        return;
    }
    handler_ = std::move(handler);
    const std::string& base = OnlineSettings::active().paramServer;
    // The key is hex; encoding it only matters for a key that would otherwise change the path.
    engine::HttpRequest request = engine::HttpRequest::get(base + kPath + engine::percentEncode(gameKey));
    request.connectTimeoutMs = 5000;
    request.timeoutMs = 5000;
    // The lambda captures this, so the handle has to live in the instance: when reset destroys the
    // instance, the handle goes with it and the answer is dropped.
    request_ = engine::HttpClient::getInstance()->send(
        std::move(request),
        [this](const engine::HttpResponse& response) { GetGameParamResponse(&response); });
    engine::log("LogicServer--SendGameParam: %s", base.c_str());
}

void GameParam::GetGameParamResponse(const engine::HttpResponse* response) {
    if (!response) {
        engine::log("在线参数::接收返回消息失败");
        return;
    }
    engine::log("在线参数::%s", ("HTTP Status Code: " + std::to_string(response->statusCode)).c_str());
    if (!response->succeeded()) {
        engine::log("在线参数::response failed");
        engine::log("在线参数::error buffer: %s", response->error.c_str());
        return;
    }
    engine::log("在线参数:: %s", response->body.c_str());
    std::optional<online::ParamMap> answer = online::readGameParamAnswer(response->body);
    if (!answer) return;
    // A name already present keeps its value, as within one answer.
    for (auto& [name, value] : *answer) params_.emplace(name, value);
    if (handler_) {
        // Calling a copy keeps the running function alive if the handler calls
        // loadParamFromServer, which assigns handler_.
        CompletionHandler handler = handler_;  // it may start another fetch
        handler(params_);
        // Runs only when a handler was set, and stores an empty string when the parameter is
        // absent.
        engine::UserDefault::getInstance()->setStringForKey(kStoredIdKey, getParam(kStoredIdKey));
    }
}

std::string GameParam::getParam(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? std::string() : it->second;
}

int GameParam::getParamInt(const std::string& name) const { return engine::atoiSaturated(getParam(name)); }

// An absent name is answered here, without going through the text reading.
float GameParam::getParamFloat(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0f : online::readFloatLikeStrtod(it->second);
}
