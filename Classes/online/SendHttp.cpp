/*
 * Takes the first ad feed's answers and puts their ads on the play screen. An answer goes from
 * GetRegisterResponse to ReadGameInfo, which for each ad requests its pictures, stores the entry
 * on the ChessBoard, shows it and sends its report URLs, in that order. The banner list, the
 * current index and the interstitial entry live on the board, and the show, report and click steps
 * read them from there. Picture handlers look the board up again, because the play scene may be
 * gone when a picture arrives. An answer that counts no ads leads to a toolsAN request instead.
 */
#include "online/SendHttp.h"

#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureBytes.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/WebView.h"
#include "online/AdFeedAnswer.h"
#include "online/AdFeedRequests.h"
#include "online/GameParam.h"
#include "online/OnlineSettings.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::log;

namespace {

// Owned here and created on demand. Request callbacks hold a raw this, so none may run once
// destroyInstance has deleted the object.
SendHttp* g_instance = nullptr;

constexpr const char* kOpenRequestPath = "/agent/openRequest.do";
// Shorter answers cannot hold an ad.
constexpr size_t kMinAnswerBytes = 40;
// The banner list is emptied before it would grow past this.
constexpr size_t kMaxBanners = 6;

// Entries of the current banner, or nullptr when the index points nowhere.
const tAdInfo* currentBanner(const ChessBoard* board) {
    const int index = board->m_nBannerIndex;
    // An empty list gives nullptr even at index 0, so callers must test the result. The pointer
    // leads into the board's vector and is invalid after the next push_back or clear.
    if (index < 0 || size_t(index) >= board->m_tAdBannerInfo.size()) return nullptr;
    return &board->m_tAdBannerInfo[size_t(index)];
}

// The index and the report group go back to 0 with the list, since old values could point past the
// entries stored next.
void clearBanners(ChessBoard* board) {
    board->m_tAdBannerInfo.clear();
    board->m_nBannerIndex = 0;
    board->m_nReportGroup = 0;
}

// HTML counts as a banner here whether or not the entry turns out to be an interstitial.
bool isBannerType(int at) {
    return at == adtype::kPictureBanner || at == adtype::kTextBanner || at == adtype::kTextPictureBanner ||
           at == adtype::kHtml;
}

// The picture handlers need status 200 and a body.
bool pictureArrived(const HttpResponse& response) {
    // A 200 that carries an error text still counts as failed.
    if (response.statusCode != 200 || !response.error.empty()) {
        log("response failed, buffer: %s", response.error.c_str());
        return false;
    }
    if (response.body.empty()) {
        log("get buffer data failed");
        return false;
    }
    return true;
}

engine::SpriteFrame* frameOf(const HttpResponse& response) {
    return SendHttp::GetSpriteFrameFromData(reinterpret_cast<const uint8_t*>(response.body.data()),
                                            response.body.size());
}

}  // namespace

SendHttp* SendHttp::getInstance() {
    if (!g_instance) {
        log("SendHttp instance is null");
        g_instance = new SendHttp();
    }
    return g_instance;
}

void SendHttp::destroyInstance() {
    delete g_instance;
    // Cleared so that the next getInstance makes a new object instead of returning the deleted
    // one.
    g_instance = nullptr;
}

// The link opener is a stored callable, so it can be something other than the toolsAN call;
// clickThrough tests it before use and accepts an empty one.
SendHttp::SendHttp() : openLink_([](const std::string& url) { toolsAN::goToNetWithURL(url); }) {}

void SendHttp::sendAskMessage(const std::string& body) {
    requests_.postAsk(OnlineSettings::active().adServer + kOpenRequestPath, body,
                      [this](const HttpResponse& r) { GetRegisterResponse(r); });
}

void SendHttp::updataBanner() {
    if (GameParam::getInstance()->getParamInt("openad") == 1) toolsAN::askForBanner(1, 0);
}

void SendHttp::GetRegisterResponse(const HttpResponse& response) {
    const std::string* body = AdFeedRequests::answerBody(response);
    if (!body) return;
    if (body->size() < kMinAnswerBytes) {
        log("getbuffer length is error");
        return;
    }
    // True means the ads were taken. With a zero count, a message or no board, the images folder
    // is left alone.
    if (ReadGameInfo(*body)) AdFeedRequests::removeImagesFolder();
}

bool SendHttp::ReadGameInfo(std::string_view body) {
    const AdFeedAnswer answer = readAdFeedAnswer(body);
    if (answer.status == AdFeedAnswer::Status::NotObject) {
        log("_doc IsObject false");
        return false;
    }
    if (answer.status == AdFeedAnswer::Status::NoRes) {
        log("_doc HasMember(res) false");
        return false;
    }
    log("ad count is %d", answer.co);
    // Tested before mg, so an answer with a zero count and a message still leads to the toolsAN
    // request, and the message is not logged.
    if (answer.co == 0) {
        if (toolsAN::getNowShowInterst()) {
            // Cleared before asking, so one pending interstitial leads to one request with second
            // argument 1; the next zero-count answer passes 0 unless the flag is set again.
            toolsAN::setNowShowInterst(false);
            toolsAN::askShenMiBanner(1, 1);
        } else {
            toolsAN::askShenMiBanner(1, 0);
        }
        return false;
    }
    if (!answer.mg.empty()) {
        log("%s", answer.mg.c_str());
        log("SendHttp::CompareCode(messageStr) false");
        return false;
    }
    // Comes before the board check, so an answer with ads uses up the pending interstitial even
    // when there is no play scene. An answer refused for its message leaves the flag set.
    toolsAN::setNowShowInterst(false);
    ChessBoard* board = ChessBoard::getInstance();
    if (!board) {
        log("SendHttp: no play scene to show the ads in");
        return false;
    }
    // Only the first entry decides. If a picture interstitial comes first and a banner second, the
    // old banners stay and the new one is appended.
    if (!answer.ads.empty() && isBannerType(answer.ads.front().at)) clearBanners(board);

    for (size_t i = 0; i < answer.ads.size(); ++i) {
        const tAdInfo& ad = answer.ads[i];
        log("get pArrayAdFirst[%d],at is %d", int(i), ad.at);
        // Of eight text banners in one answer, the seventh finds six stored, empties the list and
        // starts it again, which leaves two. The test runs before the type is looked at, so an
        // interstitial empties a full list too.
        if (board->m_tAdBannerInfo.size() >= kMaxBanners) clearBanners(board);

        if (ad.at == adtype::kPictureBanner || ad.at == adtype::kPictureInterstitial) {
            for (const std::string& url : ad.api) {
                if (ad.at == adtype::kPictureBanner) strUsedApi_ = url;
                requestPicture(url, ad.at);
            }
        }
        // Worked out once, so that storing, showing and reporting agree on where the entry
        // belongs.
        const bool htmlInterstitial = ad.at == adtype::kHtml && isHtmlInterstitial(ad);
        if (!storeEntry(board, ad, htmlInterstitial)) continue;  // a type this client does not know
        // Must follow storeEntry: the text banner and the HTML interstitial are shown from the
        // board's copy, and the reports are read from it too.
        showEntry(board, ad, htmlInterstitial);
        // An HTML interstitial is reported under the picture type, because reportEsInfo takes the
        // interstitial entry for that type and the current banner for others.
        reportEsInfo(htmlInterstitial ? adtype::kPictureInterstitial : ad.at);
    }
    return true;
}

bool SendHttp::storeEntry(ChessBoard* board, const tAdInfo& ad, bool htmlInterstitial) {
    switch (ad.at) {
        case adtype::kPictureBanner:
        case adtype::kTextBanner:
        case adtype::kTextPictureBanner:
            board->m_tAdBannerInfo.push_back(ad);
            board->m_nBannerIndex = 0;
            break;
        case adtype::kHtml:
            if (htmlInterstitial) {
                // There is one interstitial slot; a later entry replaces the earlier one.
                board->m_tAdInterstInfo = ad;
            } else {
                board->m_tAdBannerInfo.push_back(ad);
                // An HTML banner makes itself current: added to two stored entries, it sits at
                // index 2. The other banner types set the index to 0 instead.
                board->m_nBannerIndex = int(board->m_tAdBannerInfo.size()) - 1;
            }
            break;
        case adtype::kPictureInterstitial:
            board->m_tAdInterstInfo = ad;
            break;
        default:
            return false;
    }
    return true;
}

void SendHttp::showEntry(ChessBoard* board, const tAdInfo& ad, bool htmlInterstitial) {
    switch (ad.at) {
        case adtype::kTextBanner:
        case adtype::kTextPictureBanner:
            showTextBanner(board);
            break;
        case adtype::kPictureInterstitial:
            board->setInterstitialShowing(true);  // the picture handler shows the picture
            break;
        case adtype::kHtml:
            if (htmlInterstitial) {
                board->getInterstitialWebView()->loadHTMLString(board->m_tAdInterstInfo.xs, "");
                board->getInterstitialWebView()->setVisible(true);
                board->getInterstitialCover()->setVisible(true);
                board->setInterstitialShowing(true);
            } else {
                board->getBannerWebView()->loadHTMLString(ad.xs, "");
                board->getBannerWebView()->setVisible(true);
            }
            break;
        // Picture banners end up here: nothing is shown until onBannerPicture has the bytes.
        default:
            break;
    }
}

void SendHttp::showTextBanner(ChessBoard* board) {
    const tAdInfo* ad = currentBanner(board);
    engine::LayerColor* backing = board->getBannerBacking();
    // Clears the labels of the previous text banner and any picture onTextBannerPicture added;
    // otherwise they would pile up under the new lines.
    backing->removeAllChildren();
    if (ad) {
        const engine::Size size = backing->getContentSize();
        const struct {
            const std::string& text;
            float fontSize;
            float height;
        } lines[] = {{ad->ati, 24, 0.8f}, {ad->ast, 22, 0.5f}, {ad->ate, 20, 0.2f}};
        // Heights are fractions of the backing: at 100 units high, the lines sit at 80, 50 and 20,
        // each centred across the width.
        for (const auto& line : lines) {
            engine::Label* label = engine::Label::createWithSystemFont(line.text, "Arial", line.fontSize);
            label->setPosition(engine::Vec2(0.5f * size.width, line.height * size.height));
            backing->addChild(label);
        }
    }
    // The web view, the picture and the backing share the banner's role, so the other two are
    // hidden before the backing is shown.
    board->getBannerWebView()->setVisible(false);
    board->getBannerPicture()->setVisible(false);
    backing->setVisible(true);
}

// The url and type are captured by value, because the answer they came from may be gone when the
// picture arrives; the type then picks the handler.
void SendHttp::requestPicture(const std::string& url, int type) {
    requests_.keep(
        HttpClient::getInstance()->send(HttpRequest::picture(url), [this, url, type](const HttpResponse& r) {
            if (type == adtype::kPictureBanner) {
                onBannerPicture(r, url);
            } else if (type == adtype::kPictureInterstitial) {
                onInterstitialPicture(r);
            } else {
                onTextBannerPicture(r);
            }
        }));
}

void SendHttp::onBannerPicture(const HttpResponse& response, const std::string& url) {
    if (!pictureArrived(response)) return;
    log("get img is:%s", url.c_str());
    ChessBoard* board = ChessBoard::getInstance();
    if (!board) return;
    engine::Sprite* picture = board->getBannerPicture();
    if (engine::SpriteFrame* frame = frameOf(response)) {
        picture->setSpriteFrame(frame);
        // Read after setSpriteFrame so that the height is the new picture's. Half of it, 50 for a
        // picture 100 high, rests the lower edge on y 0 when the anchor is in the middle.
        picture->setPosition(engine::Vec2(picture->getPosition().x, 0.5f * picture->getContentSize().height));
        board->getBannerWebView()->setVisible(false);
        picture->setVisible(true);
        return;
    }
    // Bytes that do not decode are taken for a web page, so strUsedApi_ is loaded in the banner's
    // web view instead.
    log("不是静态图片的数据,strUsedApi is %s", strUsedApi_.c_str());
    board->getBannerWebView()->loadURL(strUsedApi_);
    board->getBannerWebView()->setVisible(true);
}

void SendHttp::onInterstitialPicture(const HttpResponse& response) {
    if (!pictureArrived(response)) return;
    ChessBoard* board = ChessBoard::getInstance();
    if (!board) return;
    if (engine::SpriteFrame* frame = frameOf(response)) {
        board->getInterstitialPicture()->setSpriteFrame(frame);
        board->getInterstitialPicture()->setVisible(true);
        board->getInterstitialCover()->setVisible(true);
        // Hides the HTML banner while the interstitial picture is up; the banner list is not
        // touched.
        board->getBannerWebView()->setVisible(false);
        return;
    }
    log("不是静态图片的数据,strUsedApi is %s", strUsedApi_.c_str());
    board->getInterstitialWebView()->setVisible(true);
    board->getInterstitialCover()->setVisible(true);
    board->getInterstitialWebView()->loadURL(strUsedApi_);
}

void SendHttp::onTextBannerPicture(const HttpResponse& response) {
    if (!pictureArrived(response)) return;
    ChessBoard* board = ChessBoard::getInstance();
    if (!board) return;
    engine::SpriteFrame* frame = frameOf(response);
    // There is no web view fallback here: without a decoded picture, the backing keeps what it
    // already shows.
    if (!frame) {
        log("不是图片的数据");
        return;
    }
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
    picture->setAnchorPoint(engine::Vec2(0, 0));
    picture->setPosition(engine::Vec2(0, 0));
    // As a child of the backing it goes away with the next showTextBanner; order 10 draws it above
    // the labels.
    board->getBannerBacking()->addChild(picture, 10);
    board->getBannerWebView()->setVisible(false);
    board->getBannerPicture()->setVisible(false);
}

// Call it after storeEntry, since it reads the board rather than the ad just received. Without a
// board nothing is sent.
void SendHttp::reportEsInfo(int type) {
    ChessBoard* board = ChessBoard::getInstance();
    if (!board) return;
    if (type == adtype::kPictureInterstitial) {
        for (const auto& group : board->m_tAdInterstInfo.reportGroups) {
            for (const std::string& url : group) sendReport(url);
        }
        return;
    }
    // The counter starts at 0 and moves in step with i, so after an entry with three groups it
    // stands at 3. reportDelays is indexed by i as well and must have a value for each group.
    board->m_nReportGroup = 0;
    if (const tAdInfo* ad = currentBanner(board)) {
        // The delays stay with the entry; every group goes out now.
        for (size_t i = 0; i < ad->reportGroups.size(); ++i) {
            const auto& group = ad->reportGroups[i];
            log("ES:i is %d,have %lu url,delay time is %lu", int(i), static_cast<unsigned long>(group.size()),
                static_cast<unsigned long>(ad->reportDelays[i]));
            if (size_t(board->m_nReportGroup) < ad->reportGroups.size()) {
                for (const std::string& url : ad->reportGroups[size_t(board->m_nReportGroup)])
                    sendReport(url);
            }
            ++board->m_nReportGroup;
        }
    }
    const bool textBanner = type == adtype::kTextBanner || type == adtype::kTextPictureBanner;
    // A picture or HTML banner hides the text backing. Interstitials have returned above and leave
    // it as it was.
    board->getBannerBacking()->setVisible(textBanner);
}

// Reports are sent once: the answer is only logged, and a failure is neither checked nor retried.
void SendHttp::sendReport(const std::string& url) {
    requests_.keep(HttpClient::getInstance()->send(HttpRequest::get(url), [](const HttpResponse& r) {
        log("Now Get Es response");
        log("es response is %s", r.body.c_str());
    }));
}

void SendHttp::GetBannerClick() {
    ChessBoard* board = ChessBoard::getInstance();
    if (!board) return;
    // With no current banner the tap does nothing.
    if (const tAdInfo* ad = currentBanner(board)) clickThrough(*ad);
}

void SendHttp::GetInsterstClick() {
    ChessBoard* board = ChessBoard::getInstance();
    if (!board) return;
    clickThrough(board->m_tAdInterstInfo);
}

void SendHttp::clickThrough(const tAdInfo& ad) {
    log("go url is %s", ad.al.c_str());
    // An empty address skips the opening, but the click reports below still go out. The ad is a
    // reference into the board's data, so the opener must not change the banner list or the
    // interstitial entry.
    if (!ad.al.empty() && openLink_) openLink_(ad.al);
    for (const std::string& url : ad.ec) {
        if (!url.empty()) sendReport(url);
    }
}

engine::SpriteFrame* SendHttp::GetSpriteFrameFromData(const uint8_t* bytes, size_t length) {
    engine::Texture2D* texture = engine::createTextureFromBytes(bytes, length);
    // Null is an expected result: the banner and interstitial handlers use it to tell a page from
    // a picture.
    if (!texture) return nullptr;
    // The frame spans the whole texture in pixels, so a 320 by 50 picture gives a rectangle of 320
    // by 50 at the origin.
    return engine::SpriteFrame::createWithTexture(
        texture, engine::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}
