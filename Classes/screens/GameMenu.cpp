#include "screens/GameMenu.h"

#include <algorithm>

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/CDateManager.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Move.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/label/Label.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "platform/HostLinks.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "screens/BackKey.h"
#include "screens/GameExchange.h"
#include "screens/GameMenuN.h"
#include "screens/GameRecharge.h"
#include "screens/ScreenHooks.h"
#include "screens/ScreenText.h"

using engine::UserDefault;

namespace {

constexpr const char* kClick = "music/clik.mp3";
constexpr const char* kMarkerFelt = "font/Marker Felt";
// The announcement page of the activity entry; a build setting that the desktop build leaves empty.
#ifndef TILEFALL_ANNOUNCEMENT_URL
#define TILEFALL_ANNOUNCEMENT_URL ""
#endif

void click() { APSound::getInstance()->playEffect(kClick); }

// Gives the menu's captions one font and look; the best score is the exception and uses a bitmap
// font.
engine::Label* label(const std::string& text, float size) {
    return APLabel::create(1, kMarkerFelt, text, size, true);
}

// The bottom entries' word band, in the entry picture's own points (tools/art/pics_menu.py).
constexpr float kBandY = 23, kBandWidth = 100, kBandHeight = 26;

// A bottom entry's picture in the player's language; the plain picture of a language without its
// own version gets the words of `key` on its band.
engine::Sprite* entryPicture(const char* pattern, const char* key) {
    bool carriesWords = true;
    engine::Sprite* picture = engine::Sprite::create(GameBase::languagePicture(pattern, &carriesWords));
    if (picture && !carriesWords) {
        if (engine::Label* words = label(GameBase::getCString(key), 22)) {
            fitLabel(words, kBandWidth, kBandHeight, 10);
            words->setPosition(picture->getContentSize().width / 2, kBandY);
            picture->addChild(words, 1);
        }
    }
    return picture;
}

// One burst of the fireworks: a particle file at a proportional point and its sound.
struct Burst {
    // Seconds to wait after the previous burst, not since the start.
    float delay;
    const char* file;
    float x, y;
    const char* sound;  // null: no sound of its own (it shares the previous burst's)
};
// The delays add up, so the bursts come at 2.0, 4.0, 6.0, 6.0 and 6.6 s. The third has no sound
// and the fourth no delay, so these two appear together with the fourth's sound.
constexpr Burst kFireworks[] = {
    {2.0f, "particle/firework_1.plist", 0.3f, 0.5f, "particle/fireworks_01.mp3"},
    {2.0f, "particle/firework_2.plist", 0.5f, 0.85f, "particle/fireworks_02.mp3"},
    {2.0f, "particle/firework_3.plist", 0.7f, 0.83f, nullptr},
    {0.0f, "particle/firework_2.plist", 0.8f, 0.55f, "particle/fireworks_03.mp3"},
    {0.6f, "particle/firework_3.plist", 0.5f, 0.5f, "particle/fireworks_02.mp3"},
};

constexpr double kDay = 86400;

}  // namespace

engine::Scene* GameMenu::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameMenu* menu = create()) scene->addChild(menu);
    return scene;
}

GameMenu* GameMenu::create() { return engine::createWithInit<GameMenu>(); }

GameMenu* GameMenu::getInstance() { return current(); }

// Cleans up only while this menu is still the registered one. When one menu replaces another, the
// new one may have registered before the old one is destroyed, and clearing the links then would
// cut off the live screen.
GameMenu::~GameMenu() {
    if (!isCurrent()) return;
    releaseCurrent();
    // Both callbacks hold a bare pointer to this menu and would call into a destroyed object if
    // they stayed.
    DataController::getInstance()->setCoinDisplay(DataController::CoinDisplay::MainMenu, nullptr);
    HostLinks::get().armBackKey = nullptr;
}

bool GameMenu::init() {
    if (!engine::Layer::init()) return false;
    becomeCurrent();
    UserDefault::getInstance()->setIntegerForKey(keys::kNewScore, 0);

    // GameFail switches this on when it opens, and of its two handlers only the revive one
    // switches it off, so the menu does it for players who left.
    toolsAN::setAdTriangle(false, 1.0f);
    toolsAN::hideBannerAd();

    buildScreen();
    backArmed_ = true;
    // The keypad switch above and this listener both call onKeyReleased, in that order.
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    DataController::getInstance()->setCoinDisplay(DataController::CoinDisplay::MainMenu,
                                                  [this](int change) { coinsBlink(change); });
    // Lets the host arm the back key again after onKeyReleased() has disarmed it.
    HostLinks::get().armBackKey = [this] { setBackArmed(true); };
    return true;
}

// Serves the start, select and community buttons: the handler comes as a member pointer and is
// bound to this menu. Returns null when the item cannot be made, and the callers then leave that
// button out.
engine::MenuItem* GameMenu::captionedButton(const std::string& normal, const std::string& disabled,
                                            const std::string& textKey,
                                            void (GameMenu::*handler)(engine::Ref*)) {
    // The normal picture is passed twice because it also serves as the pressed one.
    auto* item = engine::MenuItemImage::create(
        normal, normal, disabled, [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    if (!item) return nullptr;
    engine::Label* caption = label(GameBase::getCString(textKey), 47);
    engine::Size size = item->getContentSize();
    caption->setAnchorPoint({0.5f, 0.5f});
    caption->setPosition(size.width / 2, size.height / 2);
    item->addChild(caption);
    return item;
}

void GameMenu::buildScreen() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    UserDefault* store = UserDefault::getInstance();
    const engine::LanguageType language = engine::Language::current();

    if (engine::Sprite* background = engine::Sprite::create("play/backgroud_ipad.png")) {
        background->setPosition(APCCPointMake(0.5f, 0.5f));
        addChild(background, -1);
    }
    if (engine::Sprite* title = engine::Sprite::create(GameBase::titlePicture())) {
        title->setPosition(APCCPointMake(0.5f, 0.68f));
        addChild(title, 1);
    }

    engine::Label* version = label("v5.1", 30);
    version->setScale(0.6f);
    version->setAnchorPoint({1, 0});
    version->setPosition(APCCPointMake(0.99f, 0.01f));
    addChild(version);

    coinLabel_ = label(std::to_string(DataController::getInstance()->getCoinsNum()), 45);
    coinLabel_->setAnchorPoint({1, 0.5f});
    coinLabel_->setPosition(580, 0.96f * win.height);
    addChild(coinLabel_, 101, kCoinLabelTag);
    // The coin beside the balance says what the number counts.
    if (engine::Sprite* coin = engine::Sprite::create("logic/coinimage.png")) {
        coin->setAnchorPoint({0, 0.5f});
        coin->setPosition(586, 0.96f * win.height);
        addChild(coin, 101);
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    buttonMenu_ = menu;

    if (engine::MenuItem* start = captionedButton("menu/menubutton.png", "menu/menubutton.png", "newgame",
                                                  &GameMenu::_startHandle)) {
        start->setPosition(APCCPointMake(0.5f, 0.45f));
        menu->addChild(start);
    }
    if (engine::MenuItem* select = captionedButton("menu/menubutton.png", "menu/menubutton2.png",
                                                   "leaderboard", &GameMenu::_selectHandle)) {
        select->setPosition(APCCPointMake(0.5f, 0.35f));
        menu->addChild(select, 1);
    }
    const bool community = store->getBoolForKey(keys::kKtIsEnabled, false);
    engine::Vec2 communityAt = APCCPointMake(0.5f, 0.25f);
    if (engine::MenuItem* more = captionedButton("menu/menubutton.png", "menu/menubutton2.png", "moregame",
                                                 &GameMenu::_moreHandle)) {
        more->setPosition(communityAt);
        more->setVisible(community);
        menu->addChild(more, 1, kCommunityTag);
    }
    if (engine::Sprite* badge = engine::Sprite::create("menu/ktpoint.png")) {
        badge->setPosition(communityAt.x + 140, communityAt.y + 20);
        badge->setVisible(community && store->getBoolForKey(keys::kKtNews, false));
        addChild(badge, 1, kNewsBadgeTag);
    }

    if (engine::MenuItem* sound = GameBase::createButton(
            "menu/menusound.png", "menu/menusound_.png", "",
            [this](engine::Ref* sender) { _soundHandle(sender); }, "", 1, 4)) {
        sound->setPosition(APCCPointMake(0.08f, 0.95f));
        menu->addChild(sound);
    }

    engine::Label* highText = label(GameBase::getCString("menuhigh"), 40);
    auto* high =
        engine::MenuItemLabel::create(highText, [this](engine::Ref* sender) { _leaderboardHandle(sender); });
    high->setPosition(APCCPointMake(0.4f, 0.95f));
    engine::Label* best = engine::Label::createWithBMFont(
        "font/shuzi.fnt", std::to_string(DataController::getInstance()->getBestScore()));
    best->setScale(0.25f);
    best->setAnchorPoint({0, 0.5f});
    engine::Size highSize = high->getContentSize();
    best->setPosition(highSize.width + 6, highSize.height / 2 - 2);
    high->addChild(best);
    menu->addChild(high);

    float percent = static_cast<float>(store->getDoubleForKey(keys::kRankPercent, 0.0) * 100);
    engine::Label* rankText = label(GameBase::getFormatted("jibai", {percent}), 30);
    auto* rank =
        engine::MenuItemLabel::create(rankText, [this](engine::Ref* sender) { _leaderboardHandle(sender); });
    switch (language) {
        case engine::LanguageType::English:
            rank->setScale(0.6f);
            break;
        case engine::LanguageType::Japanese:
            rank->setScale(0.5f);
            break;
        default:
            rank->setScale(0.7f);
            break;
    }
    rank->setAnchorPoint({0, 0.5f});
    rank->setPosition(APCCPointMake(0.23f, 0.06f));
    // "You beat 0.0 %" is no greeting for a new player: the line waits for a first rank.
    rank->setVisible(percent > 0);
    menu->addChild(rank);

    if (auto& addView = ScreenHooks::get().addRecommendGame)
        addView(this, win.width / 6, win.height * 5 / 6, 99);

    buildHiddenEntries(menu);
    addChild(menu, 1, kButtonMenuTag);

    APSound::getInstance()->playEffect("music/ui.mp3");
    setKeypadEnabled(true);
    schedule([this](float) { shootingStars(); }, kShootingStarInterval, "shootingStars");
    schedule([this](float) { refreshStatus(); }, kStatusInterval, "status");
    CDateManager::ShareDataManager()->ReadExchangeFromDB();
}

void GameMenu::buildHiddenEntries(engine::Menu* menu) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    auto bottomEntry = [&](const char* pattern, const char* key, engine::Vec2 at,
                           engine::MenuItem::Callback callback) {
        engine::Sprite* normal = entryPicture(pattern, key);
        engine::Sprite* pressed = entryPicture(pattern, key);
        if (!normal || !pressed) return static_cast<engine::MenuItemSprite*>(nullptr);
        auto* item = engine::MenuItemSprite::create(normal, pressed, nullptr, std::move(callback));
        item->setAnchorPoint({0.5f, 0});
        item->setPosition(at);
        item->setVisible(false);
        menu->addChild(item);
        return item;
    };

    if (!UserDefault::getInstance()->getBoolForKey(keys::kIsBuy, false)) {
        if (auto* gift = bottomEntry("menu/shouchong_%s.png", "chaozhi1", APCCPointMake(0.1f, 0.11f),
                                     [this](engine::Ref*) {
                                         click();
                                         if (GameRecharge* gift = GameRecharge::create())
                                             addChild(gift, kGiftPackZ, kGiftPackDialogTag);
                                         tools::UmengUpdateNum("button", "首页礼包按钮");
                                     })) {
            gift->setTag(kGiftPackEntryTag);
        }
    }
    bottomEntry("menu/btn_active%s.png", "menu_active", APCCPointMake(0.29f, 0.11f),
                [](engine::Ref*) { tools::openUrlInApp(TILEFALL_ANNOUNCEMENT_URL); });
    // The shop entry's caption is its word: on the band of the plain picture, else over the picture.
    bool shopWords = true;
    GameBase::languagePicture("menu/gameshop_%s.png", &shopWords);
    if (auto* shop = bottomEntry("menu/gameshop_%s.png", "gameshop", APCCPointMake(0.87f, 0.11f),
                                 [this](engine::Ref* sender) { _shopHandle(sender); });
        shop && shopWords) {
        engine::Label* caption = label(GameBase::getCString("gameshop"), 35);
        caption->setPosition(shop->getContentSize().width / 2, shop->getContentSize().height / 2);
        shop->addChild(caption);
    }
    if (auto* shopButton =
            engine::MenuItemImage::create("logic/logicscore.png", "logic/logicscore.png",
                                          [this](engine::Ref* sender) { _shopHandle(sender); })) {
        shopButton->setPosition(550, 0.96f * win.height);
        shopButton->setVisible(false);
        menu->addChild(shopButton);
    }
    if (tools::IsNotAppReview()) {
        engine::Sprite* normal = entryPicture("menu/btn_exchange%s.png", "menu_exchange");
        engine::Sprite* pressed = entryPicture("menu/btn_exchange%s.png", "menu_exchange");
        auto open = [this](engine::Ref*) {
            if (GameExchange* dialog = GameExchange::create()) addChild(dialog, kExchangeZ);
        };
        if (auto* exchange =
                normal && pressed ? engine::MenuItemSprite::create(normal, pressed, nullptr, open) : nullptr) {
            exchange->setAnchorPoint({0.5f, 0});
            exchange->setPosition(APCCPointMake(0.48f, 0.11f));
            menu->addChild(exchange, 2);
        }
    }
}

// The base class enters first, so the layer is already active when the reward dialog and the
// fireworks are added to it.
void GameMenu::onEnter() {
    engine::Layer::onEnter();
    _logicShow();
    startFireworks();
}

// Works out from the last claim whether a reward is due and for which streak day. It stores
// nothing; GameLogic writes the stamp and the day when the player claims.
void GameMenu::_logicShow() {
    UserDefault* store = UserDefault::getInstance();
    int n = store->getIntegerForKey(keys::kNumOfTimes, 0);
    double t = store->getDoubleForKey(keys::kDateTime, 0.0);
    double now = static_cast<double>(engine::Clock::now());
    // Before the first claim the stamp is 0, so this is the whole time since 1970 and the streak
    // starts at day 1.
    double since = now - t;
    if (since <= kDay) return;
    // In the day after the claimed one the streak grows by one and stops at 7: 3 becomes 4, 7
    // stays 7.
    if (since < 2 * kDay) n = std::min(n + 1, 7);
    // Only whole hours are taken off, so the minutes remain: at 20:15 the stamp is 00:15 of that
    // day, and the next reward is due after 00:15 the day after, not 24 hours after the claim.
    double dayStart = now - engine::Clock::localHour() * 3600.0;
    // More than two days since the stamp means a full day was missed, so the streak begins again
    // at 1.
    int day = since > 2 * kDay ? 1 : n;
    // Without a hook nothing opens and nothing is stored, so the next entry comes to the check
    // again.
    if (auto& open = ScreenHooks::get().openDaily) open(this, kDailyZ, dayStart, day);
}

void GameMenu::startFireworks() {
    std::vector<engine::FiniteTimeAction*> steps;
    for (const Burst& burst : kFireworks) {
        if (burst.delay > 0) steps.push_back(engine::DelayTime::create(burst.delay));
        // The burst is captured by value because the callback runs seconds after this loop has
        // ended.
        steps.push_back(engine::CallFunc::create([this, burst] {
            if (engine::ParticleSystemQuad* fire = engine::ParticleSystemQuad::create(burst.file)) {
                fire->setPosition(APCCPointMake(burst.x, burst.y));
                // A finished particle system removes itself; otherwise each entry into the menu
                // would leave five spent nodes on the layer.
                fire->setAutoRemoveOnFinish(true);
                addChild(fire);
            }
            if (burst.sound) APSound::getInstance()->playEffect(burst.sound);
        }));
    }
    runAction(engine::Sequence::createWithVector(steps));
}

// The two kinds of star are drawn independently, about every second call for the first and every
// fifth for the other, so one call may bring both or neither.
void GameMenu::shootingStars() {
    auto r = [] { return engine::Random::next(); };
    if (r() % 2 == 0) {
        float x = 1 + static_cast<float>(r() % 3 - 1) * 0.1f;
        float y = 0.85f + static_cast<float>(r() % 3 - 1) * 0.2f;
        if (engine::Sprite* star = engine::Sprite::create("particle/liuxing.png")) {
            star->setPosition(APCCPointMake(x, y));
            star->setScale(0.5f);
            addChild(star);
            float wait = static_cast<float>(r() % 4) * 0.1f;
            // The star drops 600 while moving 700, 600 or 500 to the left, after a wait of 0 to
            // 0.3 s.
            float dx = static_cast<float>(r() % 3) * 100 - 700;
            // RemoveSelf ends the sequence; without it the timer would keep adding stars that stay
            // on the layer after their flight.
            star->runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                                     engine::MoveBy::create(0.6f, {dx, -600}),
                                                     engine::RemoveSelf::create()));
        }
    }
    if (r() % 5 == 0) {
        if (engine::Sprite* star = engine::Sprite::create("particle/liuxing2.png")) {
            star->setScale(0.5f);
            star->setPosition(APCCPointMake(0.8f, 0.75f));
            addChild(star);
            star->runAction(engine::Sequence::create(engine::MoveBy::create(0.8f, {-600, -600}),
                                                     engine::RemoveSelf::create()));
        }
    }
}

// Reads the store on a timer instead of being told of changes, so a flag or balance changed
// elsewhere shows up within one kStatusInterval.
void GameMenu::refreshStatus() {
    UserDefault* store = UserDefault::getInstance();
    // The community entry sits in the button menu and the badge on the layer, hence the two
    // different lookups.
    engine::Node* community = buttonMenu_ ? buttonMenu_->getChildByTag(kCommunityTag) : nullptr;
    if (store->getBoolForKey(keys::kKtIsEnabled, false)) {
        if (community) community->setVisible(true);
        if (engine::Node* badge = getChildByTag(kNewsBadgeTag))
            badge->setVisible(store->getBoolForKey(keys::kKtNews, false));
    } else if (community) {
        community->setVisible(false);
    }
    if (coinLabel_) coinLabel_->setString(std::to_string(DataController::getInstance()->getCoinsNum()));
}

// Starts only the animation and leaves the label's text alone; refreshStatus() brings in the new
// balance on its next run.
void GameMenu::coinsBlink(int change) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    DataController::getInstance()->coinsAnimate(
        change, {static_cast<float>(ipadAdaptation) + 580, 0.93f * win.height}, this);
}

// Takes the gift entry from the menu and an open gift dialog from the layer. Either may be
// missing, so a repeated call changes nothing.
void GameMenu::removeBut() {
    if (buttonMenu_) {
        if (engine::Node* gift = buttonMenu_->getChildByTag(kGiftPackEntryTag))
            buttonMenu_->removeChild(gift, true);
    }
    if (engine::Node* dialog = getChildByTag(kGiftPackDialogTag)) removeChild(dialog, true);
}

// Shared by the start and select buttons: the stage text and the continue caption are the same for
// both, and rightText names the other choice.
void GameMenu::openContinuePrompt(const std::string& rightText) {
    GameMenuN* prompt = GameMenuN::create();
    if (!prompt) return;
    addChild(prompt, kPromptZ);
    int stage = UserDefault::getInstance()->getIntegerForKey(keys::kGuan, 0);
    // The strings behind these pointers are temporaries that end with this statement, so the
    // prompt must copy whatever it keeps.
    prompt->createLabel(GameBase::getFormatted("shangci", {stage}).c_str(),
                        GameBase::getCString("ContiGame").c_str(), rightText.c_str());
}

void GameMenu::_startHandle(engine::Ref* sender) {
    click();
    if (DataController::getInstance()->getContiEnable()) {
        openContinuePrompt(GameBase::getCString("ResGame"));
    } else {
        // Stops a second tap during the fade from starting another scene change. It is not enabled
        // again, since this menu is on its way out.
        if (buttonMenu_) buttonMenu_->setEnabled(false);
        // The cast gives null for a missing sender or one that is not a node; the game then starts
        // without the blinking.
        if (auto* button = dynamic_cast<engine::Node*>(sender))
            button->runAction(engine::Blink::create(0.3f, 3));
        engine::Director::getInstance()->replaceScene(
            engine::TransitionFade::create(kFadeDuration, ChessBoard::createScene(ChessBoard::kNewGame)));
    }
    // Counted on every press, including those that only open the continue prompt.
    tools::UmengUpdateNum("button", "首页新游戏按钮");
}

void GameMenu::_selectHandle(engine::Ref*) {
    if (DataController::getInstance()->getContiEnable()) {
        // Marks that the prompt was opened by the select button, and is set first so that it
        // already holds while the prompt is being built.
        g_bIsSelect = true;
        openContinuePrompt(GameBase::getCString("SelectGame"));
        return;
    }
    if (auto& open = ScreenHooks::get().openStageSelect) {
        // The hook receives the best stage on record, or 0 when none is stored yet.
        open(this, kStageSelectZ, UserDefault::getInstance()->getIntegerForKey(keys::kBestStage, 0));
    }
}

void GameMenu::_moreHandle(engine::Ref*) {
    click();
    toolsAN::askMoreGames();
    tools::UmengUpdateNum("button", "更多游戏按钮");
}

void GameMenu::_soundHandle(engine::Ref*) {
    UserDefault* store = UserDefault::getInstance();
    // A missing value counts as false, so the first press stores true and each later one flips it.
    store->setBoolForKey(keys::kSoundSwitch, !store->getBoolForKey(keys::kSoundSwitch, false));
    tools::UmengUpdateNum("button", "首页声音按钮");
}

void GameMenu::_leaderboardHandle(engine::Ref*) {
    click();
    toolsAN::showGameCenter();
    tools::UmengUpdateNum("button", "首页排行按钮");
}

void GameMenu::_shopHandle(engine::Ref*) {
    click();
    // Without a shop hook the press still clicks and is counted, but nothing opens.
    if (auto& open = PlayHooks::get().openShop) open();
    tools::UmengUpdateNum("button", "商店按钮");
}

// One press can arrive here twice, through the keypad switch and through the listener, so the
// method has to make the pair act once.
void GameMenu::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    // An open panel takes the back key first; only the bare menu asks for the exit dialog.
    if (key == engine::KeyCode::Back && screens::closeTopmostPanel()) {
        // Keeps the same press from reaching the second route, where it could close another panel
        // or bring up the exit dialog. The event may be null, hence the check.
        if (event) event->stopPropagation();
        return;
    }
    // Absorbs the second call for a back press: the first one disarms the key and asks for the
    // exit dialog, the second ends here after arming it for the next press.
    if (!backArmed_) {
        engine::logDebug("back back back3333");
        backArmed_ = true;
        return;
    }
    if (key == engine::KeyCode::Back) {
        // Cleared before the host is called, because the host can arm the key again through
        // HostLinks and clearing it afterwards would undo that.
        backArmed_ = false;
        engine::logDebug("back back back1111");
        toolsAN::goEndGame();
    } else if (key == engine::KeyCode::Backspace) {
        engine::logDebug("back back back22222");
        toolsAN::goEndGame();
    }
}
