/*
 * Runs the exchange of game recommendations with the promotion server. init queues the start-up
 * messages, and SendMessage posts one at a time, the answer handlers sending the next. A game list
 * is merged into games_, its order kept in recommendIds_ and both written to the cache file that
 * the next start reads. GetMoreGameInfo walks that order and queues pictures, which are downloaded
 * one after another into the writable folder, while pictures no stored game uses are removed.
 * Rewards are confirmed one by one in a chain of their own.
 */
#include "online/GeneralizeServer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "DataManager/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/net/FormEncoding.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/TextureBytes.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MessageBox.h"
#include "online/OnlineSettings.h"
#include "online/PicturePath.h"
#include "online/PromoAnswers.h"
#include "platform/tools.h"

namespace {

// Returns a reference to the holder itself, so create and destroyInstance can replace what it
// holds.
engine::RefPtr<GeneralizeServer>& instance() {
    static engine::RefPtr<GeneralizeServer> server;
    return server;
}
// Goes up with each successful create and each destroyInstance, so code that remembers the number
// can tell that its instance has been replaced.
unsigned s_generation = 0;

constexpr const char* kIncompleteLog = "互推机制:获取推荐游戏信息不全？";

// A stored time in whole seconds; anything unreadable counts as never.
long long storedSeconds(const char* key) {
    // The default makes a missing key read as 0. Trailing characters are ignored, so "12abc" reads
    // as 12, while a number too large for long long gives 0.
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(key, "0");
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

void storeSeconds(const char* key, long long seconds) {
    engine::UserDefault::getInstance()->setStringForKey(key, std::to_string(seconds));
}

// Reads a file the client wrote itself, refusing anything longer than `limit`.
bool readCapped(const std::string& path, size_t limit, std::string& out) {
    // The size is taken from the file system first, so an oversized file is never loaded. The
    // error_code form reports a missing file by value and does not throw.
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error || size > limit) return false;
    return engine::FileUtils::getInstance()->readFile(path, out);
}

// A success code, or the code's log line and false.
bool succeeded(const std::string& body) {
    promo::AnswerCode code = promo::readAnswerCode(body);
    if (code.succeeded()) return true;
    engine::logLine(promo::resultCodeMessage(code.code));
    return false;
}

// On this platform no recommended game's launch scheme can be asked for, so none counts as installed.
bool isSchemeInstalled(const std::string&) { return false; }

}  // namespace

GeneralizeServer* GeneralizeServer::create(const std::string& appId) {
    // The new object starts with one reference and the RefPtr adds its own, which is why one
    // release follows.
    engine::RefPtr<GeneralizeServer> server(new GeneralizeServer());
    server->release();  // the RefPtr holds the only reference
    // When init fails, the local RefPtr frees the new object; the previous instance and the
    // generation stay as they were.
    if (!server->init(appId, OnlineSettings::active().promoServer)) return nullptr;
    instance() = server;
    ++s_generation;
    return server.get();
}

GeneralizeServer* GeneralizeServer::getInstance() {
    if (!instance()) {
        engine::MessageBox::show("互推功能没初始化", "错误");
        return nullptr;
    }
    return instance().get();
}

// For callers that can do without an instance: returns null quietly, where getInstance shows a
// message box.
GeneralizeServer* GeneralizeServer::peekInstance() { return instance().get(); }

void GeneralizeServer::destroyInstance() {
    instance() = nullptr;
    ++s_generation;
}

unsigned GeneralizeServer::getGeneration() { return s_generation; }

GeneralizeServer::~GeneralizeServer() = default;

bool GeneralizeServer::init(const std::string& appId, const std::string& serverBase) {
    if (!Node::init()) return false;
    pendingReward_ = 0;
    pendingRewardText_.clear();
    // The server base and the installation's fields must be set before SendMessage below, which
    // builds the first request from them.
    serverBase_ = serverBase;
    appId_ = appId;
    language_ = tools::getLanguage();
    operatingSystem_ = kOperatingSystem;
    udid_ = tools::getIdFa();

    messages_.push_back(kRegister);
    // A time never stored reads as 0, which makes the difference huge, so a first start asks for
    // the list. Within the interval the message is left out and the games come from the cache file
    // alone.
    if (engine::Clock::now() - storedSeconds(keys::kRecommendLimitTime) > kGameListInterval)
        messages_.push_back(kGameList);
    messages_.push_back(kRewards);
    // Loaded before the first request goes out, so an arriving game list is compared with the
    // cached entries.
    readCacheFile();
    // Sends only the register message; the others wait in the queue for the answers.
    SendMessage();
    return true;
}

// --- Requests ---------------------------------------------------------------------------------------

void GeneralizeServer::keep(engine::HttpRequestHandle handle) {
    // Finished handles are swept out at each new request, so the list holds little more than what
    // is in flight.
    std::erase_if(requests_, [](const engine::HttpRequestHandle& h) { return !h.pending(); });
    requests_.push_back(std::move(handle));
}

std::string GeneralizeServer::installationForm() const {
    return engine::formEncode(
        {{"udid", udid_}, {"appid", appId_}, {"language", language_}, {"operatingSystem", operatingSystem_}});
}

void GeneralizeServer::SendMessage() {
    if (messages_.empty()) return;
    const int kind = messages_.front();
    // Taken off the queue before it is posted, so a failed message is not repeated by the next
    // call.
    messages_.pop_front();
    switch (kind) {
        case kRegister:
            post(kRegisterPath, installationForm(), &GeneralizeServer::onRegister);
            break;
        case kGameList:
            post(kGameListPath,
                 engine::formEncode({{"language", language_},
                                     {"operatingSystem", operatingSystem_},
                                     {"count", std::to_string(kGameListCount)},
                                     {"udid", udid_},
                                     {"appid", appId_}}),
                 &GeneralizeServer::onGameList);
            break;
        case kRewards:
            post(kRewardsPath, installationForm(), &GeneralizeServer::onRewards);
            break;
        default:
            break;
    }
}

// The handler is a member function that gets the answer's body, or null after a failed request, so
// it has to test the pointer first. The body belongs to the response and is gone after the call.
void GeneralizeServer::post(const char* path, std::string body, AnswerHandler onAnswer) {
    std::string url = serverBase_ + path;
    engine::log("互推机制:GeneralizeServer-- %s%s", url.c_str(), body.c_str());
    // The handle stays with the instance, so an answer after the instance is gone reaches nobody.
    keep(engine::HttpClient::getInstance()->send(engine::HttpRequest::post(url, std::move(body)),
                                                 [this, url, onAnswer](const engine::HttpResponse& response) {
                                                     (this->*onAnswer)(answerBody(response, url));
                                                 }));
}

const std::string* GeneralizeServer::answerBody(const engine::HttpResponse& response,
                                                const std::string& url) {
    engine::log("互推机制:HTTP Status Code: %ld", response.statusCode);
    if (!response.succeeded()) {
        engine::log("互推机制:response failed");
        engine::log("互推机制:error buffer: %s", response.error.c_str());
        return nullptr;
    }
    engine::log("互推机制:GeneralizeServer-- %s%s", url.c_str(), response.body.c_str());
    return &response.body;
}

void GeneralizeServer::onRegister(const std::string* body) {
    // The chain goes on only after a success code; onGameList, by contrast, sends the next message
    // whatever came back.
    if (body && succeeded(*body)) SendMessage();
}

void GeneralizeServer::onGameList(const std::string* body) {
    if (!body) {
        SendMessage();
        return;
    }
    promo::ListRead<tagMOREGAMEINFO> read = promo::readGameList(*body);
    // An unusable list leaves the stored games, the cache file and the time of the last list
    // untouched, so the next start asks again.
    if (!read.usable) {
        if (!read.code.succeeded()) engine::logLine(promo::resultCodeMessage(read.code.code));
        SendMessage();
        return;
    }

    // The new list replaces the order of recommendation, but games_ keeps its entries, including
    // games no longer recommended.
    recommendIds_.clear();
    // Read once, so both stored times come from the same moment.
    const long long now = engine::Clock::now();
    if (now - storedSeconds(keys::kRecommendRemoveTime) > kPictureFolderLife) {
        auto* files = engine::FileUtils::getInstance();
        files->removeDirectory(files->getWritablePath() + promo::kPictureFolder);
        files->removeDirectory(files->getWritablePath() + promo::kOldPictureFolder);
        // Remembered, or the folder would go after every game list.
        storeSeconds(keys::kRecommendRemoveTime, now);
    }
    for (int i = 0; i < read.skipped; ++i) engine::logLine(kIncompleteLog);
    for (tagMOREGAMEINFO& game : read.items) {
        // A game left out here gets no place in the rotation, but an entry it already has in
        // games_ stays.
        if (isSchemeInstalled(game.schemes)) continue;
        auto stored = games_.find(game.appId);
        if (stored == games_.end()) {
            games_.emplace(game.appId, game);
        } else if (isDifferentInfo(game, stored->second)) {
            stored->second = game;  // in place: views keep pointing at the entry
        }
        recommendIds_.push_back(game.appId);
    }

    // Written after the loop, so the file holds the merged games together with the new order.
    writeCacheFile();
    SendMessage();
    // Stored only after a usable list; init measures kGameListInterval from this time.
    storeSeconds(keys::kRecommendLimitTime, now);
    // Runs once all entries are updated, so an old picture address no longer counts as in use by
    // the game that just dropped it.
    BeginRemoveImage();
}

// Reports directly, without queueing a message; a successful answer then also sends whatever still
// waits in the queue.
void GeneralizeServer::GameRecommed(const std::string& recommendedAppid, int reward) {
    post(kReportPath,
         engine::formEncode({{"udid", udid_},
                             {"appid", appId_},
                             {"recommendedAppid", recommendedAppid},
                             {"reward", std::to_string(reward)}}),
         &GeneralizeServer::onReport);
}

void GeneralizeServer::onReport(const std::string* body) {
    if (!body || !succeeded(*body)) return;
    engine::logLine("互推机制:发送推荐游戏成功");
    SendMessage();
}

void GeneralizeServer::onRewards(const std::string* body) {
    if (!body) return;
    promo::ListRead<tagACTIVATEINFO> read = promo::readRewards(*body);
    if (!read.usable) {
        if (!read.code.succeeded()) engine::logLine(promo::resultCodeMessage(read.code.code));
        return;
    }
    for (int i = 0; i < read.skipped; ++i) engine::logLine(kIncompleteLog);
    // Replaces the list and does not add to it, then starts confirming from the front.
    rewards_ = std::move(read.items);
    confirmFirstReward();
}

// Confirms the front entry only. onConfirm erases it and calls this again, so three rewards take
// three requests in a row, and the chain ends when the list is empty.
void GeneralizeServer::confirmFirstReward() {
    if (rewards_.empty()) return;
    const tagACTIVATEINFO& first = rewards_.front();
    post(kConfirmPath,
         engine::formEncode(
             {{"udid", first.udid}, {"appid", first.appid}, {"recommendedAppid", first.recommendedAppid}}),
         &GeneralizeServer::onConfirm);
}

void GeneralizeServer::onConfirm(const std::string* body) {
    // A failed confirmation leaves the entry at the front and ends the chain. The list is checked
    // again because it may have changed since the request was sent.
    if (!body || !succeeded(*body) || rewards_.empty()) return;
    const tagACTIVATEINFO& first = rewards_.front();
    pendingReward_ += first.reward;
    pendingRewardText_ += first.name + "\n";
    if (rewards_.size() == 1 && pendingReward_ > 0) {
        pendingReward_ = 0;
        pendingRewardText_.clear();
    }
    // first refers into the list, so it must not be used after this erase.
    rewards_.erase(rewards_.begin());
    confirmFirstReward();
}

// --- Cache file ------------------------------------------------------------------------------------

void GeneralizeServer::readCacheFile() {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kCacheFile;
    std::string bytes;
    // A missing file, as on a first start, is no error and is not logged.
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return;
    if (!readCapped(path, engine::HttpRequest::kJsonBodyLimit, bytes)) {
        engine::log("互推机制:cannot read %s", kCacheFile);
        return;
    }
    promo::PromoCache cache = promo::readCache(bytes);
    if (!cache.readable) return;
    recommendIds_.insert(recommendIds_.end(), cache.recommendIdList.begin(), cache.recommendIdList.end());
    for (int i = 0; i < cache.skipped; ++i) engine::logLine(kIncompleteLog);
    // try_emplace keeps the entry already stored under an appId, so the first of two duplicates in
    // the file stays.
    for (tagMOREGAMEINFO& game : cache.games) games_.try_emplace(game.appId, std::move(game));
}

void GeneralizeServer::writeCacheFile() {
    auto* files = engine::FileUtils::getInstance();
    if (files->writeStringToFile(promo::writeCache(recommendIds_, games_),
                                 files->getWritablePath() + kCacheFile))
        engine::logLine("互推机制:更多游戏json写入成功");
    else
        engine::log("互推机制:cannot write %s", kCacheFile);
}

// --- Rotation and pictures -------------------------------------------------------------------------

const tagMOREGAMEINFO* GeneralizeServer::GetMoreGameInfo() {
    if (recommendIds_.empty()) return nullptr;
    // With three ids the calls give entries 0, 1, 2 and then 0 again. The test also covers a list
    // that has become shorter: a rotation_ of 5 with three ids starts over.
    if (rotation_ >= recommendIds_.size()) rotation_ = 0;
    // The position moves on even when the id is not found, so one unknown id does not block the
    // calls after it.
    auto found = games_.find(recommendIds_[rotation_++]);
    if (found == games_.end()) return nullptr;
    // Queues the button and the large picture of the game about to be shown, so pictures are
    // fetched as games come up and not for the whole list.
    downloads_.push_back(found->second.fullIconButton);
    downloads_.push_back(found->second.fullImagePath);
    BeginDowndloadImage();
    return &found->second;
}

// More than a comparison: a changed picture has its new address queued for download and its old
// one for removal.
bool GeneralizeServer::isDifferentInfo(const tagMOREGAMEINFO& fresh, const tagMOREGAMEINFO& stored) {
    if (fresh.packageName != stored.packageName || fresh.schemes != stored.schemes ||
        fresh.downloadUrl != stored.downloadUrl || fresh.name != stored.name)
        return true;
    for (auto picture :
         {&tagMOREGAMEINFO::fullIcon, &tagMOREGAMEINFO::fullIconButton, &tagMOREGAMEINFO::fullImagePath}) {
        if (fresh.*picture != stored.*picture) {
            downloads_.push_back(fresh.*picture);
            removals_.push_back(stored.*picture);
            return true;
        }
    }
    BeginRemoveImage();
    return false;
}

// Maps a picture's address to its file in the writable folder. An empty result means the address
// cannot be used, and callers must test for it before touching the disk.
std::string GeneralizeServer::pictureFile(const std::string& url) const {
    std::optional<std::string> path = promo::picturePathForUrl(url);
    if (!path) {
        engine::log("互推机制:图片地址不可用: %s", url.c_str());
        return {};
    }
    return engine::FileUtils::getInstance()->getWritablePath() + *path;
}

// Starts at most one download per call; onPicture calls it again after a stored picture, which
// keeps the downloads in sequence.
void GeneralizeServer::BeginDowndloadImage() {
    while (!downloads_.empty()) {
        const std::string url = downloads_.front();
        downloads_.pop_front();
        engine::logLine("互推机制:进入图片下载 ...");
        if (isImageExsit(url)) return;           // the chain waits for the next GetMoreGameInfo
        // isImageExsit is false for an unusable address as well, so this second test tells it from
        // a picture that is merely not there yet.
        if (pictureFile(url).empty()) continue;  // never downloadable: try the next one
        engine::log("互推机制:GeneralizeServer--图片下载: %s", url.c_str());
        keep(engine::HttpClient::getInstance()->send(
            engine::HttpRequest::picture(url),
            [this, url](const engine::HttpResponse& response) { onPicture(url, response); }));
        return;
    }
}

void GeneralizeServer::onPicture(const std::string& url, const engine::HttpResponse& response) {
    engine::log("互推机制:HTTP Status Code: %ld", response.statusCode);
    // Exactly 200 is required, so a partial answer such as 206 is not stored as a picture. Each
    // failure here returns without starting the next download; the rest of the queue waits for a
    // later call.
    if (!response.succeeded() || response.statusCode != 200) {
        engine::log("互推机制:response failed");
        engine::log("互推机制:error buffer: %s", response.error.c_str());
        return;
    }
    if (response.body.empty()) {
        engine::logLine("互推机制:get buffer data failed");
        return;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(response.body.data());
    // Decoded before it is written, so an error page sent with status 200 does not end up as a
    // picture file.
    if (!engine::createTextureFromBytes(bytes, response.body.size())) {
        engine::logLine("互推机制:不是图片的数据");
        return;
    }
    const std::string file = pictureFile(url);
    if (file.empty()) return;
    if (!engine::FileUtils::getInstance()->writeStringToFile(response.body, file)) {
        engine::log("互推机制:cannot write picture %s", url.c_str());
        return;
    }
    // Reached only once the file is written, and moves on to the next queued address.
    BeginDowndloadImage();
}

// Empties the whole queue in one call. An address is taken off even when its file is kept or
// absent, so it is considered once for each time it was queued.
void GeneralizeServer::BeginRemoveImage() {
    while (!removals_.empty()) {
        const std::string url = removals_.front();
        removals_.pop_front();
        // Two games may share a picture: keep it while any stored game still shows it.
        bool inUse = std::any_of(games_.begin(), games_.end(), [&url](const auto& entry) {
            const tagMOREGAMEINFO& g = entry.second;
            return g.fullIcon == url || g.fullIconButton == url || g.fullImagePath == url;
        });
        if (inUse) continue;
        const std::string file = pictureFile(url);
        if (file.empty() || !engine::FileUtils::getInstance()->isFileExist(file)) continue;
        engine::FileUtils::getInstance()->removeFile(file);
        engine::log("互推机制:GeneralizeServer--图片移除: %s", url.c_str());
    }
}

// Loads and decodes the file, so one that is present but damaged counts as absent and can be
// downloaded again.
bool GeneralizeServer::isImageExsit(const std::string& url) {
    return GetSpriteFromWriteablePath(url) != nullptr;
}

// Returns null for an unusable address, a missing or oversized file and bytes that do not decode,
// so callers need only the one test.
engine::SpriteFrame* GeneralizeServer::GetSpriteFromWriteablePath(const std::string& url) {
    std::optional<std::string> path = promo::picturePathForUrl(url);
    if (!path) return nullptr;
    const std::string file = engine::FileUtils::getInstance()->getWritablePath() + *path;
    std::string bytes;
    if (!engine::FileUtils::getInstance()->isFileExist(file) ||
        !readCapped(file, engine::HttpRequest::kPictureBodyLimit, bytes))
        return nullptr;
    engine::Texture2D* texture =
        engine::createTextureFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!texture) return nullptr;
    // The frame covers the whole texture.
    return engine::SpriteFrame::createWithTexture(
        texture, engine::Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}
