/*
 * Exercises the bridge between the game and its host in both directions. Outgoing calls through
 * tools and toolsAN go to the host held by HostChannel, if there is one, and the tests read their
 * effect from exact log lines and from the desktop host's state. Incoming reports enter through
 * HostInbound and take effect when the director ticks, through callbacks that a test has put into
 * HostLinks. All of this state is process-wide, so the fixture resets it around each test. Tests
 * without the fixture cover the mapping of locale names to language codes and the conversion
 * between UTF-8 and UTF-16.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "platform/HostChannel.h"
#include "platform/HostInbound.h"
#include "platform/HostLinks.h"
#include "platform/Utf16.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"

namespace {

namespace fs = std::filesystem;

// A fresh director, store and bridge state per test, with the log captured.
class HostBridge : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::reset();
        // The process id and the test name keep test processes that run side by side from sharing
        // a store.
        dir_ = fs::temp_directory_path() / ("tilefall-host-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::UserDefault::openAt((dir_ / "store.sqlite").string());
        HostLinks::reset();
        HostChannel::install(nullptr);
        toolsAN::s_interstitalTimes = 0;
        // Gives the stored language a known value; the test without a host expects to read exactly
        // this back.
        toolsAN::setPhoneLanguage("zh");
        engine::setLogToStderr(false);
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        // The sink holds a pointer to this fixture, so it is removed before the fixture goes away,
        // and before the resets below could log into it.
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
        HostChannel::install(nullptr);
        HostLinks::reset();
        engine::Director::reset();
        // The store is let go before the directory with its file is deleted.
        engine::UserDefault::reset();
        fs::remove_all(dir_);
    }

    // The channel and the caller share the host. A test may ignore the result, and the installed
    // host goes on answering.
    std::shared_ptr<DesktopHost> installDesktopHost(const std::string& language = "en") {
        auto host = std::make_shared<DesktopHost>(language);
        HostChannel::install(host);
        return host;
    }

    // Empties the log as it returns it, so each check sees only the lines since the previous one.
    std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

    // Runs whole frames of 1/60 s. Adding 0.5 rounds to the nearest frame, since a float product
    // just under a whole number would otherwise lose one: 1/60 s gives one frame, 0.5 s gives 30
    // and 0.6 s gives 36.
    static void tickSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            engine::Director::getInstance()->tick(1.0f / 60.0f);
        }
    }

    fs::path dir_;
    std::vector<std::string> log_;
};

using Lines = std::vector<std::string>;

TEST_F(HostBridge, WithoutAHostEveryCallIsLoggedMissingAndTheGameGoesOn) {
    tools::Alert("恭喜你获得10金币");
    toolsAN::orderWithId("001");
    toolsAN::setAdTriangle(true, 1.0f);
    toolsAN::showBigPic();
    toolsAN::goEndGame();
    // The log names the bridge's own functions, not the callers: Alert appears as openUrl and
    // orderWithId as payCode. showBigPic adds no line at all.
    EXPECT_EQ(takeLog(), (Lines{"jni:openUrl此函数不存在", "jni-java函数执行完毕", "jni:payCode此函数不存在",
                                "jni-java函数执行完毕", "setAdTriangle will go", "setAdTriangle此函数不存在",
                                "setAdTriangle-java函数执行完毕", "goEndGame is go", "exitGame此函数不存在",
                                "exitGame-java函数执行完毕"}));

    EXPECT_EQ(tools::getLanguage(), "zh");
    EXPECT_EQ(toolsAN::getPhoneLanguage(), "zh");
    // Two reads but one set of lines: tools::getLanguage() asks the host, while
    // toolsAN::getPhoneLanguage() returns the stored code without asking.
    EXPECT_EQ(takeLog(), (Lines{"getLanguare此函数不存在", "getLanguare-java函数执行完毕"}));
}

TEST_F(HostBridge, DesktopHostKeepsAlertsForTheGameToShow) {
    auto host = installDesktopHost();
    tools::Alert("点一下");
    tools::Alert("恭喜你获得10金币");
    EXPECT_EQ(host->takeAlerts(), (Lines{"点一下", "恭喜你获得10金币"}));
    // Taking the alerts hands them over, so the same alert is not shown twice.
    EXPECT_TRUE(host->takeAlerts().empty());
    Lines log = takeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "jni:openUrl此函数存在"), 2);
}

TEST_F(HostBridge, DesktopHostAnswersItsLanguageAndTheBridgeStoresIt) {
    installDesktopHost("zh-Hant-CN");
    EXPECT_EQ(tools::getLanguage(), "zh-Hant-CN");
    EXPECT_EQ(toolsAN::getPhoneLanguage(), "zh-Hant-CN");
    EXPECT_EQ(tools::getLanguageXml(), "local/zh_tw-new.xml");
    // The host was asked once; the two later calls used the code that the first had stored over
    // the fixture's zh.
    EXPECT_EQ(takeLog(), (Lines{"getLanguare此函数存在", "get getLanguare is zh-Hant-CN",
                                "getLanguare-java函数执行完毕"}));
}

// Launch learns the host's language even while no online client exists to ask for it.
TEST_F(HostBridge, LaunchAsksTheHostLanguageForTextsAndFonts) {
    installDesktopHost("fr");
    // No callback for the online services is set yet, and the language must be learned all the
    // same.
    tools::Init();
    EXPECT_EQ(tools::getLanguageXml(), "local/fr-new.xml");
    EXPECT_EQ(engine::Language::current(), engine::LanguageType::French);

    bool started = false;
    HostLinks::get().startOnlineServices = [&] { started = true; };
    tools::Init();
    EXPECT_TRUE(started);
    // The fixture does not reset the engine's current language, so French would carry over into
    // later tests.
    engine::Language::setCurrentCode("en");
}

TEST_F(HostBridge, DesktopHostReportsServicesItLacksAsMissing) {
    auto host = installDesktopHost();
    toolsAN::showBannerAd();
    toolsAN::orderWithId("005");
    // The host's own line comes before the bridge's: the bridge calls first and reports the
    // function as missing once the host has declined.
    EXPECT_EQ(takeLog(),
              (Lines{"showBannerAd will go", "desktop host: showBannerAd is not available on this platform",
                     "showBannerAd此函数不存在", "showBannerAd-java函数执行完毕",
                     "desktop host: userBillingJD is not available on this platform", "jni:payCode此函数不存在",
                     "jni-java函数执行完毕"}));
    // A method the host activity does not have stays missing, as on the device.
    EXPECT_FALSE(host->callStaticVoid("org/gamehost/cpp/AppActivity", "showBannerAd", "(Z)V", {true}));
    EXPECT_FALSE(host->callStaticVoid("org/other/Activity", "alertGet", "(Ljava/lang/String;)V", {"x"}));
}

TEST_F(HostBridge, DesktopExitDialogIsAQuitConfirmation) {
    auto host = installDesktopHost();
    int arms = 0;
    // Counts how often the back key is armed again, which should follow a dismissed dialog only.
    HostLinks::get().armBackKey = [&] { ++arms; };

    toolsAN::goEndGame();
    ASSERT_TRUE(host->quitConfirmationPending());
    // The dialog's state changes at once, but the callback waits for the next tick, so the count
    // is still 0 just after this.
    host->answerQuitConfirmation(false);
    EXPECT_FALSE(host->quitConfirmationPending());
    EXPECT_FALSE(host->quitRequested());
    EXPECT_EQ(arms, 0) << "the closed dialog is reported on the game thread, in the next frame";
    tickSeconds(1.0f / 60.0f);
    EXPECT_EQ(arms, 1);

    toolsAN::goEndGame();
    host->answerQuitConfirmation(true);
    tickSeconds(1.0f / 60.0f);
    EXPECT_TRUE(host->quitRequested());
    // The count stays at 1 because a confirmed exit does not arm the back key again.
    EXPECT_EQ(arms, 1);
}

TEST(DesktopHostLanguage, LocaleNamesMapToHostLanguageCodes) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The encoding after the dot and the modifier after the @ are ignored. The region matters in
    // the zh rows, where TW and HK give the zh-Hant-CN code and CN gives zh. C, POSIX and an empty
    // name fall back to en.
    const Case cases[] = {
        {"zh_CN.UTF-8", "zh"},
        {"zh_TW.UTF-8", "zh-Hant-CN"},
        {"zh_HK", "zh-Hant-CN"},
        {"en_US.UTF-8", "en"},
        {"fr_FR.UTF-8", "fr"},
        {"ja_JP.eucJP", "ja"},
        {"sr_RS@latin", "sr"},
        {"C", "en"},
        {"POSIX", "en"},
        {"C.UTF-8", "en"},
        {"", "en"},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopHost::languageFromLocale(c.locale), c.code) << c.locale;
}

TEST(DesktopHostLanguage, LangOptionWinsThenLcAllThenLang) {
    // Copies the value, since the pointer from getenv may not survive a later setenv. An unset
    // variable becomes nullopt, which keeps it apart from one set to an empty string.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // LC_MESSAGES is saved and cleared too, so that a value from the developer's shell cannot
    // decide the result.
    const auto lcAll = saved("LC_ALL"), lcMessages = saved("LC_MESSAGES"), lang = saved("LANG");

    ::unsetenv("LC_MESSAGES");
    ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(DesktopHost::languageFromEnvironment(std::string("zh-Hant-CN")), "zh-Hant-CN");
    EXPECT_EQ(DesktopHost::languageFromEnvironment(std::nullopt), "ko");
    ::setenv("LC_ALL", "", 1);
    // An empty LC_ALL counts as unset, so LANG decides.
    EXPECT_EQ(DesktopHost::languageFromEnvironment(std::nullopt), "de");

    // A variable that was unset before is unset again, not set to an empty string. The checks
    // above use EXPECT, which does not return on failure, so the restoring is always reached.
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
    };
    restore("LC_ALL", lcAll);
    restore("LC_MESSAGES", lcMessages);
    restore("LANG", lang);
}

TEST_F(HostBridge, LanguageFileFollowsTheStoredCodeExactly) {
    struct Case {
        const char* code;
        const char* file;
    };
    // Codes are matched whole and with their case, so ZH and zh-Hant get the English file like any
    // unknown code. File names do not always follow the code: ja uses jp, ko uses kr and hi uses
    // id.
    const Case cases[] = {
        {"zh", "local/zh_cn-new.xml"},
        {"en", "local/en-new.xml"},
        {"es", "local/es-new.xml"},
        {"fr", "local/fr-new.xml"},
        {"hi", "local/id-new.xml"},
        {"it", "local/it-new.xml"},
        {"ja", "local/jp-new.xml"},
        {"ko", "local/kr-new.xml"},
        {"th", "local/th-new.xml"},
        {"vi", "local/vi-new.xml"},
        {"zh-Hant-CN", "local/zh_tw-new.xml"},
        {"ZH", "local/en-new.xml"},
        {"de", "local/en-new.xml"},
        {"", "local/en-new.xml"},
        {"zh-Hant", "local/en-new.xml"},
    };
    for (const Case& c : cases) {
        toolsAN::setPhoneLanguage(c.code);
        EXPECT_EQ(tools::getLanguageXml(), c.file) << '"' << c.code << '"';
    }
}

// Every second finished game gives the host its turn: the rating prompt until the player has rated,
// an interstitial afterwards.
TEST_F(HostBridge, EverySecondGameShowsTheRatingPromptOrAnInterstitial) {
    struct Case {
        bool rated;
        const char* hostTurn;
    };
    for (const Case& c : {Case{false, "askChatForGame is go"}, Case{true, "ShowInterstitial is go"}}) {
        // The count lives in a static that the first case leaves at some other value; starting
        // from 0 makes each case begin with game 1.
        toolsAN::s_interstitalTimes = 0;
        engine::UserDefault::getInstance()->setBoolForKey("qk_trelm_rate", c.rated);
        installDesktopHost();
        // Discards what the preparation logged, so that the first game starts with an empty log.
        takeLog();
        std::vector<Lines> perGame;
        for (int game = 1; game <= 4; ++game) {
            toolsAN::ShowInterstitialWithTimes(true);
            Lines log = takeLog();
            // Keeps the first line only, which names the chosen action; the rest depends on what
            // the installed host offers.
            perGame.push_back(log.empty() ? Lines{} : Lines{log.front()});
        }
        // Games 1 and 3 log nothing, games 2 and 4 give the host its turn.
        EXPECT_EQ(perGame, (std::vector<Lines>{{}, {c.hostTurn}, {}, {c.hostTurn}})) << "rated " << c.rated;
    }
}

TEST_F(HostBridge, RatingReportWithoutPlaySceneGrantsTenCoinsAfterOneSecond) {
    auto host = installDesktopHost();
    int coins = 0;
    HostLinks::get().addCoins = [&](int n) { coins += n; };

    HostInbound::rateWithTip3();
    // The report only queues its work for the game thread, so nothing is stored before a tick.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("qk_trelm_rate", false));
    tickSeconds(0.5f);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("qk_trelm_rate", false));
    EXPECT_EQ(coins, 0);
    // 30 and 36 frames make 1.1 s, just past the one-second delay; at 0.5 s the rating was stored
    // but no coins had been given.
    tickSeconds(0.6f);
    EXPECT_EQ(coins, 10);
    EXPECT_EQ(host->takeAlerts(), Lines{"恭喜你获得10金币"});
    Lines log = takeLog();
    // Guards the indexing below. The line between the start and end lines is left open.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "AndroidrateWithTip start");
    EXPECT_EQ(log[2], "AndroidrateWithTip end");
}

TEST_F(HostBridge, RatingReportLeavesTheRewardToAnExistingPlayScene) {
    int playSceneRewards = 0, coins = 0;
    // The comma expression counts the call and returns true, which tells the bridge that a play
    // scene has taken over the reward.
    HostLinks::get().playSceneRateReward = [&] { return ++playSceneRewards, true; };
    HostLinks::get().addCoins = [&](int n) { coins += n; };
    HostInbound::rateWithTip3();
    // Two seconds pass the one-second delay, so coins granted late would show up as well.
    tickSeconds(2);
    EXPECT_EQ(playSceneRewards, 1);
    EXPECT_EQ(coins, 0) << "the play scene grants the coins itself";
}

// The fixture's reset leaves both callbacks unset. The rating is stored even though no reward can
// be given.
TEST_F(HostBridge, RatingReportWithNeitherPlaySceneNorPlayerRecordOnlyLogs) {
    HostInbound::rateWithTip3();
    tickSeconds(2);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("qk_trelm_rate", false));
    Lines log = takeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "AndroidrateWithTip: no player record, reward not granted"),
              log.end());
}

TEST_F(HostBridge, PurchaseReportCreditsThePendingProductOnTheGameThread) {
    int credited = 0;
    // The callback gets no product id; which purchase is pending is for its owner to know.
    HostLinks::get().creditPendingPurchase = [&] { ++credited; };
    HostInbound::orderSuccess("005");
    // The report may come from outside the game thread, so the credit waits for the next frame.
    EXPECT_EQ(credited, 0);
    tickSeconds(1.0f / 60.0f);
    EXPECT_EQ(credited, 1);

    // With no shop connected the purchase is at least logged, never silently dropped.
    HostLinks::get().creditPendingPurchase = nullptr;
    HostInbound::orderSuccess("002");
    tickSeconds(1.0f / 60.0f);
    EXPECT_EQ(takeLog(), Lines{"OrderSuccess 002: no shop connected to credit it"});
}

TEST(Utf16, ConvertsBothWaysAndReplacesMalformedInput) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case roundTrips[] = {
        {"", u""},
        {"zh-Hant-CN", u"zh-Hant-CN"},
        {"恭喜你获得10金币", u"恭喜你获得10金币"},
        {"\xF0\x9F\x8F\x86", u"\U0001F3C6"},  // outside the basic plane: a surrogate pair
    };
    // Each row is checked in both directions, so nothing may be lost on the way there and back.
    for (const Case& c : roundTrips) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    // A broken sequence becomes one U+FFFD as a whole, not one per byte: the three bytes ED A0 80
    // give a single mark. The first literal is split because b is a hex digit and would otherwise
    // be read as part of the escape before it.
    const Case malformed[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xE6\x81", u"\uFFFD"},      // cut short
        {"\xC0\xAF", u"\uFFFD"},      // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},  // an encoded surrogate
        {"\xE6\x81x", u"\uFFFDx"},    // cut short before an ASCII byte, which survives
    };
    // Checked in one direction only, since the replacement mark no longer tells which bytes it
    // stood for.
    for (const Case& c : malformed) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");  // lone surrogate
}

}  // namespace
