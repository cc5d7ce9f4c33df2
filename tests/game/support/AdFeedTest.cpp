/*
 * Runs a play scene whose ad feeds talk to a loopback server, and lets a test script an answer,
 * wait for it and look at the result. SetUp redirects the settings before it creates the board, so
 * requests made from then on reach the loopback server. Links the first feed wants opened are
 * collected in opened_ instead of leaving the process. TearDown undoes the process-wide state
 * before the base fixture takes the scene down.
 */
#include "game/support/AdFeedTest.h"

#include <fstream>
#include <iterator>

#include "engine/base/Clock.h"
#include "engine/label/Label.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "online/GameParam.h"
#include "online/OnlineSettings.h"
#include "online/SendHttp.h"
#include "online/SendHttpShenMi.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"

using engine::testing::LoopbackReply;

void AdFeedTest::SetUp() {
    PlaySceneTest::SetUp();
    OnlineSettings settings = OnlineSettings::shipped();
    settings.paramServer = settings.adServer = settings.ad2Server = server_.baseUrl();
    OnlineSettings::setActive(settings);
    toolsAN::setNowShowInterst(false);
    engine::Scene* scene = runScene();
    board_ = ChessBoard::create();
    scene->addChild(board_);
    step();
    // The callback captures this fixture, so the feed must not outlive it; TearDown destroys the
    // feed first of all.
    feed()->setLinkOpener([this](const std::string& url) { opened_.push_back(url); });
}

void AdFeedTest::TearDown() {
    // The clients' callbacks go before the client that would run them, and both before the director.
    SendHttp::destroyInstance();
    SendHttpShenMi::destroyInstance();
    GameParam::reset();
    engine::HttpClient::reset();
    OnlineSettings::reset();
    // A test may have fixed the clock; clearing it here keeps that time from reaching the next
    // test.
    engine::Clock::setFixedMilliseconds(std::nullopt);
    server_.stop();
    PlaySceneTest::TearDown();
}

SendHttp* AdFeedTest::feed() { return SendHttp::getInstance(); }

void AdFeedTest::freshBoard() {
    // The scene is fetched while the old board is still attached, because the new board has to
    // join the same scene.
    engine::Scene* scene = board_->getScene();
    board_->removeFromParent();
    board_ = ChessBoard::create();
    scene->addChild(board_);
    step();
}

void AdFeedTest::settle() {
    // The condition never holds, so the full 150 ms pass; use this before asserting that nothing
    // more arrived.
    engine::testing::tickUntil([] { return false; }, std::chrono::milliseconds(150));
}

void AdFeedTest::askWith(const std::string& answer) {
    // The answer is in place before the request goes out, so the server can't meet the request
    // without it.
    server_.reply(kAdAskPath, LoopbackReply::text(answer));
    feed()->sendAskMessage("appid=demo&count=1");
    ASSERT_TRUE(engine::testing::tickUntil([this] { return logged("Now Get RegisterResponse"); }));
}

// Looks at direct children only: labels "A" and "B" give "A|B|", and a node without labels gives
// an empty string.
std::string AdFeedTest::texts(engine::Node* node) {
    std::string out;
    for (engine::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) out += label->getString() + "|";
    }
    return out;
}

std::string AdFeedTest::pngBytes() {
    std::ifstream in(std::string(TILEFALL_SOURCE_DIR "/assets/menu/ktpoint.png"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
