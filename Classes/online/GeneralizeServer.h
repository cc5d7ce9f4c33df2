#pragma once
// The cross-promotion client: one node-derived instance for the whole run, created at launch. It
// registers the installation, fetches the recommended games at most once a day (kept in the cache
// file "gameinfov2.json" between runs), downloads their pictures into "recommend-images/" under the
// writable directory, reports followed recommendations, and confirms the rewards the server lists.
//
// Requests are sent one after another from a message queue (register, game list, rewards); the next
// one goes out after a successful register answer, after any game-list answer, and after a successful
// report, so a failed register stops the queue for the run. Answers arrive on the game thread through
// the engine's HTTP client; every failure is only logged and leaves the previous state.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/net/HttpRequestHandle.h"
#include "engine/scene/Node.h"
#include "online/MoreGameInfo.h"

namespace engine {
struct HttpResponse;
class SpriteFrame;
}  // namespace engine

class GeneralizeServer : public engine::Node {
  public:
    enum Message { kRegister = 1, kGameList = 2, kRewards = 5 };

    static constexpr const char* kCacheFile = "gameinfov2.json";
    static constexpr const char* kOperatingSystem = "android";
    static constexpr int kGameListCount = 4;
    static constexpr long long kGameListInterval = 86400;     // seconds between game-list fetches
    static constexpr long long kPictureFolderLife = 2592000;  // 30 days, then the pictures go
    static constexpr const char* kRegisterPath = "/morvane/gameInfoIF/saveMobileGame";
    static constexpr const char* kGameListPath = "/morvane/gameInfoIF/getRanGameInfos/v2";
    static constexpr const char* kReportPath = "/morvane/gameInfoIF/saveMobileJumpGame";
    static constexpr const char* kRewardsPath = "/morvane/gameInfoIF/getUnexchangedRewardList";
    static constexpr const char* kConfirmPath = "/morvane/gameInfoIF/changeStatusExchangedReward";

    // Makes the instance for this game's cross-promotion id and starts the queue; none when init fails.
    // The server's base address is the online settings' cross-promotion address.
    static GeneralizeServer* create(const std::string& appId);
    // The instance; without one, the "not initialised" message box and none.
    static GeneralizeServer* getInstance();
    // The instance or none, silently (tests, and callers that check first).
    static GeneralizeServer* peekInstance();
    // Drops the instance and its pending requests (tests).
    static void destroyInstance();
    // Counts the instances made so far: a view holding an entry of an earlier instance's map can tell.
    static unsigned getGeneration();

    // The next recommended game in rotation (its two pictures queued for download), or none.
    const tagMOREGAMEINFO* GetMoreGameInfo();
    // Reports that the player followed the recommendation of `recommendedAppid`.
    void GameRecommed(const std::string& recommendedAppid, int reward);
    // The stored picture of a URL as a frame, or none when it is missing, refused or does not decode.
    engine::SpriteFrame* GetSpriteFromWriteablePath(const std::string& url);
    // The picture of the URL is on disk and decodes.
    bool isImageExsit(const std::string& url);

    const std::map<std::string, tagMOREGAMEINFO>& getGameMap() const { return games_; }
    const std::vector<std::string>& getRecommendList() const { return recommendIds_; }
    const std::deque<int>& getMessageQueue() const { return messages_; }
    const std::vector<tagACTIVATEINFO>& getRewardList() const { return rewards_; }
    long long getPendingReward() const { return pendingReward_; }
    const std::string& getPendingRewardText() const { return pendingRewardText_; }

    ~GeneralizeServer() override;

  private:
    bool init(const std::string& appId, const std::string& serverBase);

    // An answer handler gets the body of a successful answer, or null after any failure.
    using AnswerHandler = void (GeneralizeServer::*)(const std::string* body);

    void SendMessage();
    // The body the register and reward requests share: who asks, in which language, on which system.
    std::string installationForm() const;
    void post(const char* path, std::string body, AnswerHandler onAnswer);
    // Logs the status and, for a failure, the failure lines; the body of a usable answer or null.
    static const std::string* answerBody(const engine::HttpResponse& response, const std::string& url);
    void onRegister(const std::string* body);
    void onGameList(const std::string* body);
    void onReport(const std::string* body);
    void onRewards(const std::string* body);
    void onConfirm(const std::string* body);
    void confirmFirstReward();

    void readCacheFile();
    void writeCacheFile();
    bool isDifferentInfo(const tagMOREGAMEINFO& fresh, const tagMOREGAMEINFO& stored);
    void BeginDowndloadImage();
    void onPicture(const std::string& url, const engine::HttpResponse& response);
    void BeginRemoveImage();
    // The full path of a URL's picture, or "" (and a log line) when the URL is refused.
    std::string pictureFile(const std::string& url) const;
    void keep(engine::HttpRequestHandle handle);

    std::string serverBase_;
    std::string appId_;
    std::string language_;
    std::string operatingSystem_ = kOperatingSystem;
    std::string udid_;

    std::deque<int> messages_;
    std::map<std::string, tagMOREGAMEINFO> games_;
    std::vector<std::string> recommendIds_;
    size_t rotation_ = 0;
    std::deque<std::string> downloads_;
    std::deque<std::string> removals_;
    std::vector<tagACTIVATEINFO> rewards_;
    long long pendingReward_ = 0;
    std::string pendingRewardText_;

    std::vector<engine::HttpRequestHandle> requests_;
};
