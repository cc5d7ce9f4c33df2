/*
 * Checks how a menu turns touches into item activations. The fixture makes items that append their
 * names to a shared log and puts them into a menu on the scene. The tests then send touches and
 * compare the log, the highlight and the visible picture. Later tests let callbacks remove the
 * menu or replace themselves, take the menu away in mid-touch, and cover the toggle, label and
 * image items and the column layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "support/RenderFixtures.h"
#include "support/UiTestStage.h"

namespace engine {
namespace {

using test::UiTestStage;

// A solid rectangle is enough for a picture here, since the tests look at sizes, visibility and
// colour but never at pixels.
Node* picture(float w, float h, Color3B c = Color3B::WHITE) { return LayerColor::create(Color4B(c), w, h); }

class MenuTest : public UiTestStage {
  protected:
    // A 100x50 item centred at `at`, logging its activations into `log`.
    MenuItemSprite* item(const std::string& name, Vec2 at) {
        auto* it = MenuItemSprite::create(picture(100, 50), picture(100, 50, Color3B::RED),
                                          picture(100, 50, Color3B::GRAY),
                                          [this, name](Ref*) { log.push_back(name); });
        it->setPosition(at);
        return it;
    }
    // The menu is moved to the origin because a new one sits at the screen's centre. Without this
    // the item positions would be offset and the touch points, given in scene coordinates, would
    // miss.
    Menu* addMenu(std::vector<MenuItem*> items) {
        Menu* menu = Menu::createWithArray(items);
        menu->setPosition(0, 0);
        scene->addChild(menu);
        return menu;
    }
    std::vector<std::string> log;
};

TEST_F(MenuTest, ActivatesOnReleaseOverTheItemAndShowsThePressedPictureMeanwhile) {
    MenuItemSprite* a = item("a", {200, 300});
    addMenu({a});

    // Ten points right of and above the centre, within the item's area of x 150 to 250 and y 275
    // to 325.
    down({210, 310});
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(log.empty()) << "nothing happens before the finger is lifted";

    up({210, 310});
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_FALSE(a->getSelectedImage()->isVisible());
}

TEST_F(MenuTest, ReleaseAwayFromEveryItemActivatesNothing) {
    MenuItemSprite* a = item("a", {200, 300});
    addMenu({a});
    down({200, 300});
    up({400, 600});  // no move reported in between: the release point still decides
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a->isSelected());

    // Here moves are reported on the way, so the highlight has already been through the move
    // handling before the release over empty space.
    drag({200, 300}, {200, 500});
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, DraggingOntoAnotherItemMovesTheHighlightAndActivatesThatItem) {
    MenuItemSprite* a = item("a", {200, 300});
    MenuItemSprite* b = item("b", {200, 400});
    addMenu({a, b});
    // The final false keeps the finger down, so the highlight can be read before the separate
    // release below.
    drag({200, 300}, {200, 400}, 10, false);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    up({200, 400});
    EXPECT_EQ(log, std::vector<std::string>{"b"});
}

TEST_F(MenuTest, DisabledItemShowsItsPictureAndIsSkippedForTheItemBelow) {
    MenuItemSprite* below = item("below", {200, 300});
    // Placed exactly over the first item, so one tap point hits both and only order and state
    // decide which one answers.
    MenuItemSprite* top = item("top", {200, 300});
    addMenu({below, top});
    top->setEnabled(false);
    EXPECT_TRUE(top->getDisabledImage()->isVisible());
    EXPECT_FALSE(top->getNormalImage()->isVisible());

    tap({200, 300});
    EXPECT_EQ(log, std::vector<std::string>{"below"});

    top->setEnabled(true);
    tap({200, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"below", "top"})) << "the item added last is in front";

    // A disabled item without a disabled picture keeps showing its normal one.
    auto* plain = MenuItemSprite::create(picture(10, 10), nullptr);
    plain->setEnabled(false);
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

TEST_F(MenuTest, DisabledMenuOrInvisibleAncestorLetsTouchesThrough) {
    Node* holder = Node::create();
    scene->addChild(holder);
    MenuItemSprite* a = item("a", {200, 300});
    Menu* menu = Menu::createWithArray({a});
    menu->setPosition(0, 0);
    holder->addChild(menu);

    menu->setEnabled(false);
    tap({200, 300});
    // The menu is enabled again before its parent is hidden, so the second tap tests the hidden
    // ancestor alone.
    menu->setEnabled(true);
    holder->setVisible(false);
    tap({200, 300});
    EXPECT_TRUE(log.empty());

    holder->setVisible(true);
    tap({200, 300});
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, SecondFingerIsRefusedWhileOneIsTracked) {
    MenuItemSprite* a = item("a", {200, 300});
    MenuItemSprite* b = item("b", {200, 500});
    addMenu({a, b});
    down({200, 300}, 0);
    down({200, 500}, 1);
    EXPECT_FALSE(b->isSelected());
    // Lifting the refused finger over b must neither activate b nor end the tracking of the first
    // finger, whose release still activates a.
    up({200, 500}, 1);
    up({200, 300}, 0);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, CallbackMayRemoveTheMenuFromTheScene) {
    // Declared before the item because the callback captures it by reference; it is assigned
    // before the first tap can run that callback.
    Menu* menu = nullptr;
    auto* a = MenuItemSprite::create(picture(100, 50), nullptr, [&](Ref*) {
        log.push_back("a");
        menu->removeFromParent();
    });
    a->setPosition(200, 300);
    menu = addMenu({a});
    tap({200, 300});
    // Runs two frames after the menu took itself off the scene from within its own callback, to
    // bring out anything that still refers to it.
    step(2);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // A second tap at the same place must find no listener left behind by the removed menu.
    tap({200, 300});
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(MenuTest, CallbackKeepsItsCapturedStateAndMayReplaceItself) {
    auto* a = MenuItemSprite::create(picture(100, 50), nullptr);
    // The counter lives inside the function object. The entries "1" and "2" appear only if both
    // taps run the same stored state; a fresh copy for each tap would log "1" twice.
    a->setCallback([this, n = 0](Ref*) mutable { log.push_back(std::to_string(++n)); });
    a->setPosition(200, 300);
    addMenu({a});
    tap({200, 300});
    tap({200, 300});
    // A string of 64 characters is normally too long for in-place storage, so it sits on the heap.
    // Reading it after the reset works only if the item keeps the running function alive until it
    // returns.
    a->setCallback([this, a, big = std::string(64, 'x')](Ref*) {
        a->setCallback(nullptr);  // destroys the running callback's stored copy
        log.push_back(big.substr(0, 1));
    });
    tap({200, 300});
    // The callback is gone by now, so this fourth tap adds nothing to the log.
    tap({200, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "x"}));
}

TEST_F(MenuTest, MenuLeavingTheSceneMidTouchClearsTheSelection) {
    MenuItemSprite* a = item("a", {200, 300});
    Menu* menu = addMenu({a});
    // Keeps the menu alive after its removal, so that isTracking can still be asked.
    RefPtr<Menu> keep(menu);
    down({200, 300});
    // Passing false asks for no clean-up, so the selection has to be cleared by leaving the scene
    // alone.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(menu->isTracking());
    up({200, 300});
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, ToggleSwitchesItsIndexBeforeTheCallbackAndWrapsAround) {
    std::vector<unsigned> seen;
    MenuItemToggle* toggle = nullptr;
    auto* on = MenuItemSprite::create(picture(80, 80), nullptr);
    auto* off = MenuItemSprite::create(picture(80, 80, Color3B::GRAY), nullptr);
    // The toggle is captured by reference and read only when tapped, after the assignment. The
    // closing nullptr ends the variable list of items.
    toggle = MenuItemToggle::createWithCallback([&](Ref*) { seen.push_back(toggle->getSelectedIndex()); }, on,
                                                off, nullptr);
    toggle->setPosition(100, 100);
    addMenu({toggle});
    EXPECT_EQ(toggle->getSelectedItem(), on);
    EXPECT_EQ(on->getParent(), toggle);

    tap({100, 100});
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    EXPECT_EQ(on->getParent(), nullptr) << "only the current state's item is shown";
    tap({100, 100});
    // The index starts at 0. The first tap makes it 1, the second runs past the last item and
    // wraps to 0; the callback sees the new index each time.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));

    toggle->setSelectedIndex(1);  // e.g. sound off at start
    EXPECT_EQ(toggle->getSelectedItem(), off);
    // Disabling the toggle must also reach the item it currently shows, and the tap must leave the
    // index at 1.
    toggle->setEnabled(false);
    tap({100, 100});
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_FALSE(off->isEnabled());
}

TEST_F(MenuTest, LabelItemGrowsWhilePressedAndGreysOutWhenDisabled) {
    Node* text = picture(120, 40);
    auto* label = MenuItemLabel::create(text, [this](Ref*) { log.push_back("label"); });
    label->setPosition(300, 300);
    addMenu({label});
    EXPECT_EQ(label->getContentSize(), Size(120, 40));

    down({300, 300});
    // The pressed scale is 1.2 and has to return to exactly 1, or repeated presses would add up.
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.2f);
    up({300, 300});
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
    EXPECT_EQ(log, std::vector<std::string>{"label"});

    label->setEnabled(false);
    // The colour is changed on the wrapped text node itself, so the item must remember the
    // original to restore it afterwards.
    EXPECT_EQ(text->getColor(), label->getDisabledColor());
    label->setEnabled(true);
    EXPECT_EQ(text->getColor(), Color3B::WHITE);
}

TEST_F(MenuTest, ImageItemFromFilesSizesToItsNormalPicture) {
    auto dir = testsupport::freshTempDir("ui_menu");
    std::string normal = testsupport::writeSolidPng(dir, "n.png", 90, 30, Color4B(0, 0, 255, 255));
    std::string selected = testsupport::writeSolidPng(dir, "s.png", 90, 30, Color4B(255, 0, 0, 255));
    auto* item = MenuItemImage::create(normal, selected, "", [this](Ref*) { log.push_back("image"); });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(90, 30));
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    item->setPosition(100, 100);
    addMenu({item});
    // The 90x30 item centred at (100, 100) covers x 55 to 145 and y 85 to 115, so this point is
    // just inside its right end.
    tap({140, 110});
    EXPECT_EQ(log, std::vector<std::string>{"image"});
}

TEST_F(MenuTest, AlignsItemsInAColumn) {
    std::vector<MenuItem*> items;
    for (int i = 0; i < 3; ++i) items.push_back(MenuItemSprite::create(picture(50, 40), nullptr));
    Menu* menu = addMenu(items);
    EXPECT_EQ(Menu::create()->getPosition(), Vec2(320, 480)) << "a new menu sits at the screen's centre";
    menu->alignItemsVertically(5);
    // Three items of 40 with two gaps of 5 make 130, centred on the menu's origin. The top edge is
    // at 65, the first centre at 65 - 20 = 45, and each next one is 45 lower.
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 45);
    EXPECT_FLOAT_EQ(items[1]->getPositionY(), 0);
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), -45);
}

}  // namespace
}  // namespace engine
