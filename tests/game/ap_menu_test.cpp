/*
 * Drives APMenu and APMenuItem with simulated touches on a running scene and checks which items
 * highlight, which callbacks run and which asserts are logged. Items made by the fixture append
 * their name to one shared list, so a test reads the order of activations from it. Failed asserts
 * do not stop a test; they are read back from the log. The later tests compare layout results with
 * worked positions, and the last one checks that layout, touch areas and drawn quads agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APLib/APMenu/APMenu.h"
#include "APLib/GameBase.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "game/support/GameTest.h"

using engine::Vec2;

namespace {

class APMenuTest : public game::testing::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        step();
    }
    void TearDown() override {
        // Dropped before the base class tears down, the reverse of SetUp, so the fixture does not
        // hold the scene beyond that point.
        scene.reset();
        GameTest::TearDown();
    }

    // A w x h item with a plain coloured look, logging its activations by name.
    APMenuItem* item(const std::string& name, Vec2 at, float w = 100, float h = 50) {
        // The lambda owns a copy of name but reaches activated through this, so an item must not
        // be activated once the fixture is gone.
        APMenuItem* it = APMenuItem::create([this, name](APMenuItem*) { activated.push_back(name); });
        // Set by hand because a child does not enlarge its parent; the touch points and layout
        // figures in the tests assume this size.
        it->setContentSize({w, h});
        it->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), w, h));
        it->setPosition(at);
        return it;
    }
    // A menu whose items are placed in screen points.
    APMenu* addMenu(const std::vector<APMenuItem*>& items, engine::Node* parent = nullptr) {
        APMenu* menu = APMenu::createWithArray(items);
        // A new menu sits at the window centre. Without this line an item at {200, 300} would
        // appear 320 points further right and half a window higher, and the touches would miss it.
        menu->setPosition(0, 0);
        (parent ? parent : scene.get())->addChild(menu);
        return menu;
    }
    size_t assertLines() const {
        size_t n = 0;
        // With position 0, rfind can match just at the start of the line, so the prefix is not
        // counted when it occurs later in a message.
        for (const std::string& line : logLines()) n += line.rfind("Assert failed: ", 0) == 0;
        return n;
    }
    // The message must be followed at once by a space and the source path, so a longer message
    // with the same beginning does not match. An empty message is valid input and finds asserts
    // logged without text.
    bool loggedAssert(const std::string& message) const {
        for (const std::string& line : logLines())
            if (line.rfind("Assert failed: " + message + " (Classes/APLib/APMenu/APMenu", 0) == 0)
                return true;
        return false;
    }

    engine::RefPtr<engine::Scene> scene;
    // Names in order of activation; a name appears twice if its item was activated twice.
    std::vector<std::string> activated;
};

TEST_F(APMenuTest, CreationFormsAddTheItemsInOrderAsAFullScreenLayer) {
    APMenuItem* a = item("a", {0, 0});
    APMenuItem* b = item("b", {0, 0});
    APMenuItem* c = item("c", {0, 0});
    APMenu* menu = APMenu::create(a, b, nullptr, c);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 2u) << "the first null ends the list";
    EXPECT_EQ(menu->getChildren()[1], b);
    // The z order follows the place in the list: b has index 1 and gets 1.
    EXPECT_EQ(b->getLocalZOrder(), 1);
    EXPECT_EQ(menu->getContentSize().width, 640);
    // The expected x is a plain number, half of 640, but y comes from the director, so the check
    // holds for any window height.
    EXPECT_EQ(menu->getPosition(), Vec2(320, director()->getWinSize().height / 2));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->getDescription(), "<APMenu | Tag = -1>");
    c->setTag(7);
    EXPECT_EQ(c->getDescription(), "<APMenuItem | tag = 7>");

    // c can join this menu because the null kept it out of the first one. It goes in front of the
    // items of the vector.
    APMenu* withItems = APMenu::createWithItems(c, {item("d", {0, 0}), item("e", {0, 0})});
    EXPECT_EQ(withItems->getChildrenCount(), 3u);
    EXPECT_EQ(withItems->getChildren()[0], c);
    EXPECT_EQ(APMenu::createWithItem(item("f", {0, 0}))->getChildrenCount(), 1u);
    EXPECT_EQ(APMenu::create()->getChildrenCount(), 0u);

    // Made with a plain new, so the reference belongs to the test, which has to release it.
    auto* plain = new APMenuItem();
    EXPECT_FALSE(plain->isEnabled()) << "an item is enabled only by its initialiser";
    plain->release();
}

TEST_F(APMenuTest, TouchHighlightsFollowsTheFingerAndActivatesOnRelease) {
    // Positions are item centres and items are 50 high, so a covers y 275 to 325 and b covers 375
    // to 425. The two boxes do not overlap, and each touch point below belongs to one item at
    // most.
    APMenuItem* a = item("a", {200, 300});
    APMenuItem* b = item("b", {200, 400});
    addMenu({a, b});

    touchDown({200, 300});
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(activated.empty()) << "nothing happens before the finger is lifted";
    // The selection follows the finger while it is down, so the release activates b although the
    // touch began on a.
    touchMove({200, 400});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    touchUp({200, 400});
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
    EXPECT_FALSE(b->isSelected());

    // Off every item before release: nothing.
    touchDown({200, 300});
    touchMove({500, 700});
    EXPECT_FALSE(a->isSelected());
    touchUp({500, 700});
    // A cancelled touch only takes the highlight away.
    touchDown({200, 300});
    touchCancel({200, 300});
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(activated, std::vector<std::string>{"b"});
    // Moving off the items and cancelling are both legal while a touch is tracked, so the whole
    // sequence logs no assert.
    EXPECT_EQ(assertLines(), 0u);
}

TEST_F(APMenuTest, ClaimsAndSwallowsOnlyTouchesThatBeginOnAnItem) {
    // A full-screen listener drawn below the menu hears whatever the menu does not take.
    int below = 0;
    engine::Node* under = engine::Node::create();
    // Scene graph priority offers a touch first to what is drawn on top. At z order -1 this node
    // comes after the menu, even though its listener is registered earlier.
    scene->addChild(under, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The comma expression counts the touch and then returns true to claim it.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++below, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
    APMenu* menu = addMenu({item("a", {200, 300})});

    tap({200, 300});
    EXPECT_EQ(below, 0);
    tap({500, 700});
    EXPECT_EQ(below, 1);
    // The point is still on item a, which kept the touch to itself before; now the listener below
    // gets it and activated does not grow.
    menu->setEnabled(false);
    tap({200, 300});
    EXPECT_EQ(below, 2) << "a disabled menu lets touches through";
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
}

TEST_F(APMenuTest, SecondFingerIsRefusedWhileOneIsTracked) {
    APMenuItem* a = item("a", {200, 300});
    APMenuItem* b = item("b", {200, 500});
    APMenu* menu = addMenu({a, b});
    touchDown({200, 300}, 0);
    touchDown({200, 500}, 1);
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), a);
    // This finger was never claimed, so lifting it must not end the tracking of finger 0 or
    // activate b, which lies under it.
    touchUp({200, 500}, 1);
    EXPECT_EQ(menu->getState(), APMenu::State::TrackingTouch);
    touchUp({200, 300}, 0);
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
    EXPECT_EQ(menu->getState(), APMenu::State::Waiting);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(APMenuTest, HitSearchSkipsDisabledAndInvisibleItemsForTheOneAddedEarlier) {
    APMenuItem* below = item("below", {200, 300});
    APMenuItem* top = item("top", {200, 300});
    engine::Node* stranger = engine::Node::create();
    // Both items cover the same spot, so the result of each tap shows which one the search chose.
    APMenu* menu = addMenu({below, top});
    menu->addChild(stranger);  // not an item: logged, kept, never hit
    EXPECT_TRUE(loggedAssert("APMenu only supports APMenuItem objects as children"));
    EXPECT_EQ(stranger->getParent(), menu);

    tap({200, 300});
    top->setEnabled(false);
    tap({200, 300});
    top->setEnabled(true);
    top->setVisible(false);
    tap({200, 300});
    below->setEnabled(false);
    tap({200, 300});
    // Four taps give three names: top, then below while top is disabled, below again while top is
    // hidden, and nothing once both are out.
    EXPECT_EQ(activated, (std::vector<std::string>{"top", "below", "below"}));

    // A disabled item under the finger is also never activated by a release.
    below->setEnabled(true);
    touchDown({200, 300});
    // The item was enabled when the touch selected it, so a check at touch down alone would not
    // stop this activation.
    below->setEnabled(false);
    touchUp({200, 300});
    EXPECT_EQ(activated.size(), 3u);
}

TEST_F(APMenuTest, InvisibleAncestorOrMenuRefusesTouches) {
    engine::Node* holder = engine::Node::create();
    engine::Node* outer = engine::Node::create();
    scene->addChild(outer);
    outer->addChild(holder);
    APMenu* menu = addMenu({item("a", {200, 300})}, holder);

    // outer is the menu's grandparent. A check of the menu and its direct parent alone would still
    // let this tap through.
    outer->setVisible(false);
    tap({200, 300});
    outer->setVisible(true);
    menu->setVisible(false);
    tap({200, 300});
    EXPECT_TRUE(activated.empty());
    menu->setVisible(true);
    tap({200, 300});
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
}

TEST_F(APMenuTest, LeavingTheScreenWhileTrackingClearsTheSelection) {
    APMenuItem* a = item("a", {200, 300});
    APMenu* menu = addMenu({a});
    // Removal drops the parent's reference, and this one keeps the menu alive to be inspected and
    // added again.
    engine::RefPtr<APMenu> keep(menu);
    touchDown({200, 300});
    // Passing false asks for removal without cleanup, since the same menu goes back into the scene
    // below.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getState(), APMenu::State::Waiting);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);

    // Back on screen before the finger lifts: the end arrives while waiting, which is logged and
    // activates nothing.
    scene->addChild(menu);
    touchUp({200, 300});
    EXPECT_TRUE(loggedAssert("[APMenu ccTouchEnded] -- invalid state"));
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(menu->getState(), APMenu::State::Waiting);
    // A full tap works again, so the stray release has not left the menu stuck.
    tap({200, 300});
    EXPECT_EQ(activated, std::vector<std::string>{"a"});

    // Removing the selected item mid-touch leaves nothing to activate.
    touchDown({200, 300});
    // The menu must forget its selected item as part of the removal, or the release would act on
    // an item it no longer owns. Nothing in the test holds a, so the pointer is not used after
    // this line.
    menu->removeChild(a);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touchUp({200, 300});
    EXPECT_EQ(activated.size(), 1u);
}

TEST_F(APMenuTest, CallbackMayRemoveTheMenu) {
    APMenu* menu = nullptr;
    // Captured by reference because menu is still null here; it is assigned below, before the tap
    // can run the callback.
    APMenuItem* a = APMenuItem::create([&](APMenuItem* sender) {
        // Recorded before the removal, because removing the menu may free the item and this lambda
        // with it.
        activated.push_back(sender == nullptr ? "?" : "a");
        menu->removeFromParent();
    });
    a->setContentSize({100, 50});
    a->setPosition(200, 300);
    menu = addMenu({a});
    tap({200, 300});
    // Nothing in the test holds the menu, so these extra frames would bring out any later use of
    // it after the callback removed it.
    step(2);
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Receiver for the form of APMenuItem::create that takes an object and a member function. It
// stores senders as raw pointers, for comparison only, so it does not keep an item alive.
class Target : public engine::Layer {
  public:
    void onItem(engine::Ref* sender) { hits.push_back(sender); }
    std::vector<engine::Ref*> hits;
};

TEST_F(APMenuTest, TargetIsHeldWhileOnScreenAndLetGoWhenTheItemLeaves) {
    engine::RefPtr<Target> target(new Target());
    target->release();  // the RefPtr holds the only reference
    APMenuItem* a = APMenuItem::create(target.get(), &Target::onItem);
    a->setContentSize({100, 50});
    a->setPosition(200, 300);
    // One reference is the RefPtr's and the other is the item's.
    EXPECT_EQ(target->getReferenceCount(), 2u);
    APMenu* menu = addMenu({a});
    tap({200, 300});
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0], a);

    // Keeps the item alive after its menu goes, so that activate can still be called on it.
    engine::RefPtr<APMenuItem> keepItem(a);
    menu->removeFromParent();
    // The count falls from 2 to 1 although keepItem still holds the item, so the target is let go
    // on leaving the screen and not only when the item is destroyed.
    EXPECT_EQ(target->getReferenceCount(), 1u);
    a->activate();
    EXPECT_EQ(target->hits.size(), 1u) << "no call to a target the item no longer holds";
}

// The menu's column and row are centred on its origin, scaled sizes plus padding.
TEST_F(APMenuTest, ColumnAndRowAroundTheOrigin) {
    APMenuItem* a = item("a", {0, 0}, 100, 40);
    APMenuItem* b = item("b", {0, 0}, 100, 40);
    APMenuItem* c = item("c", {0, 0}, 100, 40);
    APMenu* menu = addMenu({a, b, c});
    menu->alignItemsVertically();
    // The default padding is 5, so the column is 3 * 40 + 2 * 5 = 130 high. The first centre is 65
    // - 20 = 45, and each next one is 45 lower.
    EXPECT_EQ(a->getPosition(), Vec2(0, 45));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(0, -45));

    b->setScale(2);  // 200 x 80 on screen
    menu->alignItemsHorizontallyWithPadding(10);
    // Scaled widths and padding add up to 100 + 200 + 100 + 2 * 10 = 420, so the row starts at
    // -210. The centres are -210 + 50 = -160, then -210 + 110 + 100 = 0, then 160.
    EXPECT_EQ(a->getPosition(), Vec2(-160, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(160, 0));
}

TEST_F(APMenuTest, GridsUseWholePointsAndTheWindowSize) {
    const float W = director()->getWinSize().width;
    const float H = director()->getWinSize().height;
    std::vector<APMenuItem*> items;
    // The fraction in 30.6 shows where whole points are used: a row counts as 30 high, while an
    // item's own offset uses the full 30.6 / 2.
    for (const char* n : {"a", "b", "c"}) items.push_back(item(n, {0, 0}, 100, 30.6f));
    APMenu* menu = addMenu(items);

    // Rows of 2 and 1: height = -5 + 2 * (30 + 5) = 65, first row centred at 65 / 2 = 32 (whole points).
    menu->alignItemsInColumns(2, 1, 0);
    // A row of n items divides the window width into n + 1 parts, and W / 2 is taken off because
    // positions are relative to the menu's centre. With W = 640 the row of two lands at about
    // -106.7 and 106.7, and the single item at 0.
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), W / 3 - W / 2);
    EXPECT_FLOAT_EQ(items[1]->getPositionX(), 2 * W / 3 - W / 2);
    EXPECT_FLOAT_EQ(items[2]->getPositionX(), 0);
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 32 - 30.6f / 2);
    // The second row is 35 lower, the whole-point height 30 plus 5.
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), 32 - 35 - 30.6f / 2);

    // Columns of 2 and 1: width = -10 + 2 * (100 + 10) = 210, heights 65 and 30.
    menu->alignItemsInRowsWithArray({2, 1});
    EXPECT_EQ(items[0]->getPosition(), Vec2(-105 + 50, 65 - H / 2));
    // Down a column the step is the full item height plus 10, so 30.6 + 10 = 40.6, while the
    // column height of 65 counts whole points.
    EXPECT_FLOAT_EQ(items[1]->getPositionY(), 65 - 40.6f - H / 2);
    // The second column starts 105 further right, which puts the centre of its item at 50. Its
    // height of 30 sets where it begins.
    EXPECT_EQ(items[2]->getPosition(), Vec2(-105 + 105 + 50, 30 - H / 2));
    EXPECT_EQ(assertLines(), 0u);
}

TEST_F(APMenuTest, BrokenGridCountsAreLoggedAndLayOutWhatTheyCover) {
    std::vector<APMenuItem*> items;
    // All items start at {7, 7}, so one still there afterwards was not placed by the layout.
    for (const char* n : {"a", "b", "c"}) items.push_back(item(n, {7, 7}, 100, 30));
    APMenu* menu = addMenu(items);

    menu->alignItemsInColumns(2, 0);  // the third item has no row
    EXPECT_EQ(assertLines(), 1u);
    // This assert carries no message, hence the empty text.
    EXPECT_TRUE(loggedAssert(""));
    EXPECT_NE(items[0]->getPosition(), Vec2(7, 7));
    EXPECT_EQ(items[2]->getPosition(), Vec2(7, 7));

    // The log keeps growing through a test, so it is emptied to count the asserts of the next call
    // alone.
    clearLog();
    menu->alignItemsInRowsWithArray({2, 2});  // last column left unfilled
    EXPECT_EQ(assertLines(), 1u);
    // The counts ask for four items and there are three. The first column fills, and the third
    // item begins a column that never does, so it stays where it was.
    EXPECT_EQ(items[2]->getPosition(), Vec2(7, 7));

    clearLog();
    menu->alignItemsInColumns(-1, 5, 0);
    EXPECT_TRUE(loggedAssert("Columns must be >= 0"));
    // Dividing the width by the count plus one would mean dividing by zero for -1, which gives
    // infinite or undefined positions, so each x is checked to be finite.
    for (APMenuItem* it : items) EXPECT_TRUE(std::isfinite(it->getPositionX()));
}

// Captioned pictures in a grid, the menu at its default place: a touch at the centre of what is drawn
// for an item activates that item, and one just outside all of them activates nothing.
TEST_F(APMenuTest, CaptionedGridIsHitWhereItIsDrawn) {
    std::vector<APMenuItem*> items;
    std::vector<engine::Sprite*> looks;
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* look =
            GameBase::createSprite("menu/buttype1.png", 1, "Stage " + std::to_string(i + 1), 0.6f, 60, 30);
        ASSERT_NE(look, nullptr);
        std::string name = std::to_string(i);
        APMenuItem* it = APMenuItem::create([this, name](APMenuItem*) { activated.push_back(name); });
        // The item takes the picture's size and the picture is centred inside it, so the touch
        // area and the drawing cover the same rectangle.
        it->setContentSize(look->getContentSize());
        look->setPosition(look->getContentSize().width / 2, look->getContentSize().height / 2);
        it->addChild(look);
        items.push_back(it);
        looks.push_back(look);
    }
    APMenu* menu = APMenu::createWithArray(items);
    scene->addChild(menu);
    menu->alignItemsInColumns(3, 2, 0);
    step();

    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Size s = looks[i]->getContentSize();
        Vec2 lo = looks[i]->convertToWorldSpace({0, 0});
        Vec2 hi = looks[i]->convertToWorldSpace({s.width, s.height});
        engine::Rect box = items[i]->getBoundingBox();
        // An item's bounding box is in the coordinates of its parent, so the menu converts it to
        // world points, not the item.
        Vec2 itemLo = menu->convertToWorldSpace(box.origin);
        EXPECT_NEAR(itemLo.x, lo.x, 0.01);
        EXPECT_NEAR(itemLo.y, lo.y, 0.01);
        activated.clear();
        tap((lo + hi) * 0.5f);
        EXPECT_EQ(activated, std::vector<std::string>{std::to_string(i)});
        activated.clear();
        // World y grows upward, so this is the upper left corner, two points in from each edge.
        tap({lo.x + 2, hi.y - 2});  // inside a corner
        EXPECT_EQ(activated, std::vector<std::string>{std::to_string(i)});
        activated.clear();
        // One point beyond the upper right corner lies in the gap between items, so a neighbour
        // must not be hit either.
        tap({hi.x + 1, hi.y + 1});  // just past the drawn corner
        EXPECT_TRUE(activated.empty());
    }

    // The drawn pictures' quads are where the item boxes are.
    engine::testing::RecordingRenderer frame = drawFrame();
    size_t matched = 0;
    for (const auto& call : frame.calls()) {
        for (engine::Sprite* look : looks) {
            engine::Size s = look->getContentSize();
            Vec2 lo = look->convertToWorldSpace({0, 0});
            engine::Rect b = call.bounds();
            // A call counts for a picture when its size and lower left corner both agree within
            // half a point; calls with other bounds are passed over.
            if (std::abs(b.size.width - s.width) < 0.5f && std::abs(b.size.height - s.height) < 0.5f &&
                std::abs(b.origin.x - lo.x) < 0.5f && std::abs(b.origin.y - lo.y) < 0.5f)
                ++matched;
        }
    }
    // Equality also catches a picture drawn twice, not just one that is missing or out of place.
    EXPECT_EQ(matched, looks.size());
}

}  // namespace
