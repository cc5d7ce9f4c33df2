/*
 * Adds the host, the dialog hooks and the scene helpers that screen tests need on top of the game
 * fixture. SetUp lets the base prepare store and language first, then installs the host and
 * connects the hooks; TearDown removes the scene before the hooks, the host and finally the base
 * state. The label helpers share one tree walk, and itemWithText uses it to find a menu item by
 * what the player would read.
 */
#include "game/support/ScreenTest.h"

#include "APLib/GameBase.h"
#include "GameHooks.h"
#include "desktop/DesktopHost.h"
#include "engine/base/Random.h"
#include "engine/label/Label.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MessageBox.h"
#include "platform/HostChannel.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "screens/GameMenuN.h"
#include "screens/ScreenHooks.h"

namespace screens::testing {

void ScreenTest::SetUp() {
    GameTest::SetUp();
    host_ = std::make_shared<DesktopHost>("en");
    HostChannel::install(host_);
    PlayHooks::reset();
    ScreenHooks::reset();
    // Connected after both resets, which would otherwise drop the connections again.
    hooks::installPlayScreens();
    engine::MessageBox::clearShown();
    engine::Random::seed(7);
    g_bIsSelect = false;
}

void ScreenTest::TearDown() {
    // Scene nodes disconnect from the player record as they go, so the record outlives them.
    engine::Director::reset();
    PlayHooks::reset();
    ScreenHooks::reset();
    HostChannel::install(nullptr);
    engine::SpriteFrameCache::reset();
    // Cleared at both ends because the flag is global: a test that leaves it set must not change
    // how the next one starts.
    g_bIsSelect = false;
    GameTest::TearDown();
}

// Without the wait, the board is returned before any of its opening frames are awaited, so a test
// can watch them or step through them itself.
ChessBoard* ScreenTest::startPlay(int mode, bool waitForBoard) {
    runScene(ChessBoard::createScene(mode));
    if (waitForBoard) {
        EXPECT_TRUE(waitUntilUnlocked());
    }
    return ChessBoard::getInstance();
}

bool ScreenTest::waitUntilUnlocked(double limit) {
    for (int frame = 0; frame < framesFor(limit); ++frame) {
        ChessBoard* board = ChessBoard::getInstance();
        if (board && board->isBoardTouchEnabled()) return true;
        step();
    }
    return false;
}

namespace {
// Visits a node before its children, and the root itself counts. With firstOnly, a filled out also
// serves as the sign to stop, so a label with empty text doesn't end the search among its
// siblings. Otherwise texts are joined only between entries: "A" and "B" give "A|B", with no bar
// at the end.
void collectLabels(engine::Node* node, std::string& out, bool firstOnly) {
    if (!node) return;
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        if (!out.empty()) out += '|';
        out += label->getString();
        if (firstOnly) return;
    }
    for (engine::Node* child : node->getChildren()) {
        if (firstOnly && !out.empty()) return;
        collectLabels(child, out, firstOnly);
    }
}
}  // namespace

std::string ScreenTest::firstLabelText(engine::Node* root) {
    std::string out;
    collectLabels(root, out, true);
    return out.empty() ? "<no label>" : out;
}

std::string ScreenTest::allLabelTexts(engine::Node* root) {
    std::string out;
    collectLabels(root, out, false);
    return out;
}

// The key is turned into the current language's text and must equal all label texts of the item
// together: an item with labels "Play" and "3" reads "Play|3" and doesn't match "Play". Each
// child's subtree is searched before its next sibling, and the root itself is not tested.
engine::MenuItem* ScreenTest::itemWithText(engine::Node* root, const std::string& key) {
    if (!root) return nullptr;
    const std::string text = GameBase::getCString(key);
    for (engine::Node* child : root->getChildren()) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(child); item && allLabelTexts(item) == text)
            return item;
        if (engine::MenuItem* found = itemWithText(child, key)) return found;
    }
    return nullptr;
}

}  // namespace screens::testing
