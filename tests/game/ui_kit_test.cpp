/*
 * Checks the helpers that build the game's labels, pictures and buttons: which font, file or
 * picture they pick for a language, how they scale and place captions, and how a coin pop-up ends.
 * The language tests set the device code in engine::Language, most of them the host code in
 * toolsAN too, and then call a static helper and inspect what it returns. The sound toggle test
 * feeds its input through UserDefault in the same way. These settings are reached through static
 * calls, not passed as arguments, so each must be in place before the helper runs.
 */
#include <gtest/gtest.h>

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "APLib/GameButton.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"
#include "game/support/GameTest.h"
#include "platform/toolsAN.h"

using engine::Label;

namespace {

// Adds nothing of its own; it names the suite and brings in resetDirector, runScene, advance and
// logged, which the tests call unqualified.
class UiKitTest : public game::testing::GameTest {};

// Which font a type 1 label gets, per device language and host language.
TEST_F(UiKitTest, LocalizedLabelPicksTheFontOfTheLanguage) {
    struct Case { const char* device; const char* host; Label::Kind kind; float scale; float fontSize; bool outline; };
    // Each row asks for size 30. English and Chinese get a bitmap font scaled to 0.6, the others a
    // system font at scale 1, with Spanish reduced to 24, which is 0.8 of the request. The size
    // and outline columns of the bitmap rows are placeholders, since they are compared only for
    // system fonts.
    for (Case c : {Case{"en", "en", Label::Kind::BMFont, 0.6f, 0, false},
                   Case{"zh", "zh", Label::Kind::BMFont, 0.6f, 0, false},
                   Case{"fr", "fr", Label::Kind::SystemFont, 1, 30, true},
                   Case{"es", "es", Label::Kind::SystemFont, 1, 24, true},
                   Case{"ja", "ja", Label::Kind::SystemFont, 1, 30, true}}) {
        SCOPED_TRACE(c.device);
        engine::Language::setCurrentCode(c.device);
        toolsAN::setPhoneLanguage(c.host);
        Label* label = APLabel::create(1, "font/Marker Felt", "Go", 30, true);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getKind(), c.kind);
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scale);
        if (c.kind == Label::Kind::SystemFont) {
            EXPECT_FLOAT_EQ(label->getSystemFontSize(), c.fontSize);
            EXPECT_EQ(label->isOutlineEnabled(), c.outline);
        }
    }
}

// In English the label still exists but its string is empty, although "Shop" was passed in; in
// Italian the passed text is kept and drawn without an outline.
TEST_F(UiKitTest, OverlayLabelIsEmptyWhereThePictureCarriesTheWords) {
    engine::Language::setCurrentCode("en");
    EXPECT_EQ(APLabel::createOther(1, "Arial", "Shop", 40, true)->getString(), "");
    EXPECT_EQ(GameBase::getPicName(), "-en");
    engine::Language::setCurrentCode("it");
    toolsAN::setPhoneLanguage("it");
    Label* label = APLabel::createOther(1, "Arial", "Negozio", 40, true);
    EXPECT_EQ(label->getString(), "Negozio");
    EXPECT_FALSE(label->isOutlineEnabled());
}

// A picture with words comes in the player's own version where there is one (traditional Chinese
// too), else as the plain picture the caller writes on, else in English.
TEST_F(UiKitTest, LanguagePictureTakesTheOwnVersionThenThePlainOne) {
    // The language part replaces %s, dash included, so "menu/shouchong_%s.png" becomes
    // "menu/shouchong_-tw.png", or "menu/shouchong_.png" when the part is empty. carriesWords is
    // true for every suffixed result, the English fallback included, and false for the plain
    // picture.
    struct Case {
        const char* code;
        const char* pattern;
        const char* picture;
        bool carriesWords;
    } cases[] = {
        {"en", "menu/spr_exchange%s.png", "menu/spr_exchange-en.png", true},
        {"zh", "menu/spr_exchange%s.png", "menu/spr_exchange-cn.png", true},
        {"zh-Hant-CN", "menu/spr_exchange%s.png", "menu/spr_exchange-tw.png", true},
        {"ko", "menu/spr_exchange%s.png", "menu/spr_exchange.png", false},
        {"zh-Hant-CN", "menu/shouchong_%s.png", "menu/shouchong_-tw.png", true},
        {"th", "menu/shouchong_%s.png", "menu/shouchong_.png", false},
        // No plain picture: the English one, as before.
        {"ja", "over/glodfnt%s.png", "over/glodfnt-en.png", true},
        {"zh-Hant-CN", "play/nothing%s.png", "play/nothing-en.png", true},
    };
    for (const Case& c : cases) {
        engine::Language::setCurrentCode(c.code);
        toolsAN::setPhoneLanguage(c.code);
        // Starts at the opposite of the expected value, so the check below also fails when
        // languagePicture leaves the flag unwritten.
        bool carriesWords = !c.carriesWords;
        EXPECT_EQ(GameBase::languagePicture(c.pattern, &carriesWords), c.picture) << c.code << " " << c.pattern;
        EXPECT_EQ(carriesWords, c.carriesWords) << c.code << " " << c.pattern;
    }
}

// The title's English line stays with English: other languages get the name alone.
TEST_F(UiKitTest, TitlePictureCarriesOnlyThePlayersWords) {
    // Japanese and French both end at the unsuffixed file here, not at the English picture.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "menu/pnm-en.png"}, {"zh", "menu/pnm-cn.png"}, {"zh-Hant-CN", "menu/pnm-tw.png"},
        {"ja", "menu/pnm.png"},    {"fr", "menu/pnm.png"},
    };
    for (const auto& [code, picture] : cases) {
        engine::Language::setCurrentCode(code);
        toolsAN::setPhoneLanguage(code);
        EXPECT_EQ(GameBase::titlePicture(), picture) << code;
    }
}

TEST_F(UiKitTest, FontFileNamesCarryTheLanguageSuffix) {
    struct Case { const char* device; int type; bool suffix; const char* want; };
    // The type decides the extension: 1 gives .fnt, 2 gives .ttf and 0 gives none. French gets no
    // suffix even when one is asked for, and false drops the one Chinese would otherwise get.
    for (Case c : {Case{"zh", 1, true, "font/x_cn.fnt"}, Case{"ja", 2, true, "font/x_jp.ttf"},
                   Case{"en", 0, true, "font/x_en"}, Case{"fr", 2, true, "font/x.ttf"},
                   Case{"zh", 2, false, "font/x.ttf"}}) {
        engine::Language::setCurrentCode(c.device);
        EXPECT_EQ(APLabel::getLabelName(c.type, "font/x", c.suffix), c.want) << c.device << c.type;
    }
    // An unknown type yields null, not a default label.
    EXPECT_EQ(APLabel::create(5, "Arial", "x", 20, false), nullptr);
}

// The last argument has two readings. 1 and 0.6 are used as the scale itself, while 25 and 55 are
// sizes divided by 50, giving 0.5 and 1.1.
TEST_F(UiKitTest, BitmapLabelScalesBySizeOrTakesItAsAScale) {
    EXPECT_FLOAT_EQ(GameLabel::create(1, "7", "font/wenzi", 1)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(GameLabel::create(1, "7", "font/wenzi", 25)->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(GameLabel::create(1, "7", "font/wenzi", 0.6f)->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(GameLabel::create(3, "7", "font/wenzi", 55)->getScaleX(), 1.1f);  // wenzi forces type 1
    // The same type 3 that works with wenzi is refused for another font name: the result is null
    // and a line is logged.
    EXPECT_EQ(GameLabel::create(3, "7", "font/en", 1), nullptr);
    EXPECT_TRUE(logged("Error:: 没有符合的Label"));
}

TEST_F(UiKitTest, PointsAreFractionsOfTheVisibleArea) {
    // Design and frame are both 3:4, so one factor, 2048 / 960 = 1536 / 720, fits both axes. The
    // expected centre is worked out from the director's visible origin and size, so it does not
    // assume an origin of zero.
    resetDirector({720, 960}, {1536, 2048});
    engine::Vec2 centre = APCCPointMake(0.5f, 0.5f);
    engine::Vec2 origin = director()->getVisibleOrigin();
    engine::Size size = director()->getVisibleSize();
    EXPECT_FLOAT_EQ(centre.x, origin.x + size.width / 2);
    EXPECT_FLOAT_EQ(centre.y, origin.y + size.height / 2);
}

TEST_F(UiKitTest, SoundToggleStartsOnTheStoredState) {
    for (bool soundOn : {true, false}) {
        // Stored before the button is created, because the toggle takes its starting index from
        // this value: 0 for sound on, 1 for off.
        engine::UserDefault::getInstance()->setBoolForKey(keys::kSoundSwitch, soundOn);
        auto* item = GameBase::createButton("menu/menusound.png", "menu/menusound_.png", "", nullptr, "", 1, 4);
        auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->getSelectedIndex(), soundOn ? 0u : 1u);
    }
    // The last argument selects the kind of button; 4 gave a toggle above, while 7 is unknown and
    // gives null plus a log line.
    EXPECT_EQ(GameBase::createButton("a.png", "b.png", "", nullptr, "", 1, 7), nullptr);
    EXPECT_TRUE(logged("不存在这种按钮设置"));
}

TEST_F(UiKitTest, CaptionedPicturesAndButtonsCarryTheirCaption) {
    auto* sprite = GameBase::createSprite("play/backgroud_ipad.png", 1, "Hello", 0.5f, 10, 20);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getChildren().size(), 1u);
    EXPECT_EQ(sprite->getChildren()[0]->getPosition(), engine::Vec2(10, 20));

    auto* item = GameBase::createButton("menu/buttype1.png", "menu/buttype1_.png", "", nullptr, "Go", 1, 1);
    ASSERT_NE(item, nullptr);
    bool hasCaption = false;
    // The item may have children other than labels, so the caption is found by type. Each label
    // found overwrites hasCaption and must sit at the item's centre.
    for (engine::Node* child : item->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) {
            hasCaption = label->getString() == "Go";
            EXPECT_EQ(label->getPosition(), (engine::Vec2{item->getContentSize().width / 2,
                                                          item->getContentSize().height / 2}));
        }
    }
    EXPECT_TRUE(hasCaption);
}

TEST_F(UiKitTest, ImageButtonCaptionSitsAboveTheCentre) {
    // Fills the frame cache first, since the button is then asked for by bare names such as
    // unit_1.png.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("play/unit.plist");
    auto* button = GameButton::createImageButton("unit_1.png", "unit_2.png", "unit_3.png", "OK", 0.8f, nullptr);
    ASSERT_NE(button, nullptr);
    engine::Node* caption = button->getChildByTag(GameButton::kCaptionTag);
    ASSERT_NE(caption, nullptr);
    engine::Size size = button->getContentSize();
    EXPECT_FLOAT_EQ(caption->getPositionX(), size.width * 0.5f);
    // On a button 100 high the caption sits at 55, five above the middle.
    EXPECT_FLOAT_EQ(caption->getPositionY(), size.height * 0.55f);
    EXPECT_FLOAT_EQ(caption->getScaleX(), 0.8f);
}

TEST_F(UiKitTest, CoinPopUpBlinksAndRemovesItself) {
    auto* scene = runScene();
    // A loss shows its own minus sign, while a gain gets a plus put in front: -40 reads "-40" and
    // 12 reads "+12".
    DataController::getInstance()->coinsAnimate(-40, {100, 100}, scene);
    DataController::getInstance()->coinsAnimate(12, {100, 100}, scene);
    ASSERT_EQ(scene->getChildren().size(), 2u);
    EXPECT_EQ(static_cast<Label*>(scene->getChildren()[0])->getString(), "-40");
    EXPECT_EQ(static_cast<Label*>(scene->getChildren()[1])->getString(), "+12");
    EXPECT_EQ(scene->getChildren()[0]->getLocalZOrder(), 10);
    // 1.05 s is 63 frames of 1/60 s, by which time both labels must have left the scene without
    // any call from the test.
    advance(1.05);
    EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace
