#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenCatalog.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

// Where the design overlaps on purpose. screen "*" matches every screen.
struct Exception {
    const char* screen;
    const char* language;  // "*" for every language
    const char* reason;
    // Gets the two labels' texts. The caller tries both orders, so a match may be written for one
    // order only.
    bool (*matches)(const std::string& a, const std::string& b);
};
// The single row applies to every screen and language, but its test returns false, so it excuses
// nothing.
const Exception kExceptions[] = {
    {"*", "*", "none yet", [](const std::string&, const std::string&) { return false; }},
};

bool excepted(const std::string& screen, const std::string& language, const std::string& a,
              const std::string& b) {
    // A row excuses the pair only when screen, language and texts fit together; the first such row
    // settles it.
    for (const Exception& e : kExceptions) {
        // Wrapping the field in std::string makes == compare characters; two bare char pointers
        // would compare addresses.
        if ((std::string(e.screen) == "*" || screen == e.screen) &&
            (std::string(e.language) == "*" || language == e.language) &&
            (e.matches(a, b) || e.matches(b, a)))
            return true;
    }
    return false;
}

constexpr float kSlack = 2;  // antialiased edges and outlines may touch

// A node's rectangle as drawn: four corners in world space, so a turned label keeps its turned outline.
struct Quad {
    Vec2 p[4];
};

Quad toWorld(const Node* node, const Rect& local) {
    AffineTransform m = node->getNodeToWorldTransform();
    return {{m.apply({local.getMinX(), local.getMinY()}), m.apply({local.getMaxX(), local.getMinY()}),
             m.apply({local.getMaxX(), local.getMaxY()}), m.apply({local.getMinX(), local.getMaxY()})}};
}

Rect bounds(const Quad& q) {
    float x0 = q.p[0].x, x1 = x0, y0 = q.p[0].y, y1 = y0;
    for (const Vec2& c : q.p) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Each edge may stick out by up to kSlack. Against an outer range of 0 to 100, an inner range of
// -2 to 102 passes and one starting at -3 fails.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// Separating axes of two convex quads: they overlap when their shadows on every edge normal overlap
// by more than the slack.
bool overlap(const Quad& a, const Quad& b) {
    for (const Quad* q : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            Vec2 edge(q->p[(i + 1) % 4].x - q->p[i].x, q->p[(i + 1) % 4].y - q->p[i].y);
            float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
            if (length <= 0) continue;
            Vec2 axis(-edge.y / length, edge.x / length);
            auto shadow = [&](const Quad& r, float& lo, float& hi) {
                lo = hi = r.p[0].x * axis.x + r.p[0].y * axis.y;
                for (const Vec2& c : r.p) {
                    float d = c.x * axis.x + c.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
            };
            float alo, ahi, blo, bhi;
            shadow(a, alo, ahi);
            shadow(b, blo, bhi);
            if (std::min(ahi, bhi) - std::max(alo, blo) <= kSlack) return false;
        }
    }
    return true;
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.getMinX() << "," << r.getMinY() << " " << r.size.width << "x" << r.size.height << ")";
    return out.str();
}

bool isAncestor(const Node* up, const Node* node) {
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (n == up) return true;
    return false;
}

bool isButton(const Node* node) {
    return dynamic_cast<const MenuItem*>(node) || dynamic_cast<const Button*>(node);
}

std::string pictureOf(const Node* node) {
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    if (!sprite) {
        if (const auto* item = dynamic_cast<const MenuItemSprite*>(node)) sprite = dynamic_cast<const Sprite*>(item->getNormalImage());
    }
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& path = sprite->getTexture()->getPath();
    size_t slash = path.rfind('/');
    slash = slash == std::string::npos ? 0 : path.rfind('/', slash - 1);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Pictures drawn with their own words: the language versions, and the Chinese community bubble.
bool carriesWords(const Sprite* sprite) {
    static const std::regex versions(".*-(en|cn|tw)\\.png$|.*/pause/pausekt\\.png$");
    return sprite->getTexture() && std::regex_match(sprite->getTexture()->getPath(), versions);
}

struct Placed {
    const Label* label;
    Quad box;
};

// A visible sprite that may serve as a label's panel.
struct Plate {
    const Node* node;
    Rect box;
};

// What a label must keep clear of besides other labels: a button (its whole picture), or a picture
// that carries words. `button` is the button the obstacle belongs to (itself, or the one whose
// picture it is).
struct Obstacle {
    const Node* node;
    const Node* button;
    Quad box;
    std::string name;
};

void collectShapes(const Node* node, const Node* button, std::vector<Plate>& plates,
                   std::vector<Obstacle>& obstacles) {
    if (!node->isVisible()) return;
    const Size size = node->getContentSize();
    // A transparent node still holds what it draws (a dialog's own layer is a clear colour layer).
    const bool sized = size.width > 0 && size.height > 0 && node->getDisplayedOpacity() > 0;
    if (dynamic_cast<const Sprite*>(node) && sized) plates.push_back({node, bounds(toWorld(node, Rect(Vec2(), size)))});
    if (isButton(node)) button = node;
    if (sized && isButton(node))
        obstacles.push_back({node, node, toWorld(node, Rect(Vec2(), size)), "button " + pictureOf(node)});
    else if (auto* sprite = dynamic_cast<const Sprite*>(node); sprite && sized && carriesWords(sprite))
        obstacles.push_back({node, button, toWorld(node, Rect(Vec2(), size)), "picture " + pictureOf(node)});
    for (const Node* child : node->getChildren()) collectShapes(child, button, plates, obstacles);
}

float area(const Rect& r) { return r.size.width * r.size.height; }

// A label's panel is the nearest sprite above it with an area (a caption on its button), else the
// smallest picture of the screen, well larger than the text, under the text's centre: the plate or
// frame it is drawn on, whose rim it must keep clear of.
const Plate* panelOf(const Label* label, const Rect& box, const std::vector<Plate>& plates, bool& ancestor) {
    // Tells the caller which rule found the panel: true for a sprite above the label in the tree,
    // false for one found by position only.
    ancestor = false;
    // Climbing from the parent upwards makes the first hit the nearest one. The result points into
    // plates, so that vector must not grow while the pointer is in use.
    for (const Node* up = label->getParent(); up; up = up->getParent()) {
        for (const Plate& p : plates) {
            if (p.node == up) {
                ancestor = true;
                return &p;
            }
        }
    }
    const Plate* best = nullptr;
    Vec2 centre(box.getMidX(), box.getMidY());
    for (const Plate& p : plates) {
        // A text box of 100x20 has an area of 2000, so a picture counts only from 4000 upwards; a
        // smaller one under the centre is not taken for the panel.
        if (!p.box.containsPoint(centre) || area(p.box) < 2 * area(box)) continue;
        // With equal areas the plate met first in tree order stays.
        if (!best || area(p.box) < area(best->box)) best = &p;
    }
    // Null when no picture qualifies; the caller then skips the panel check.
    return best;
}

// Labels scrolled out of a list are not drawn; the list's frame clips the rest.
void collect(Node* node, const Rect& screen, const std::vector<Plate>& plates,
             const std::vector<Obstacle>& obstacles, std::vector<Placed>& out, std::vector<std::string>& faults) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<Label*>(node)) {
        const Rect& local = label->getTextBounds();
        if (label->getString().empty() || local.size.width <= 0 || label->getDisplayedOpacity() == 0) return;
        const Quad quad = toWorld(label, local);
        const Rect box = bounds(quad);
        for (const Node* up = label->getParent(); up; up = up->getParent()) {
            if (auto* list = dynamic_cast<const ScrollView*>(up)) {
                Rect frame = bounds(toWorld(list, Rect(Vec2(), list->getContentSize())));
                if (!frame.intersectsRect(box)) return;
                break;
            }
        }
        const std::string text = "'" + label->getString() + "' " + describe(box);
        if (!inside(box, screen)) faults.push_back(text + " leaves the screen " + describe(screen));
        bool ancestor = false;
        const Plate* panel = panelOf(label, box, plates, ancestor);
        if (panel && ancestor) {
            // Measured in the plate's own space, so a turned badge holds its turned caption.
            const AffineTransform toPlate = panel->node->getWorldToNodeTransform();
            Quad mine = quad;
            for (Vec2& c : mine.p) c = toPlate.apply(c);
            if (!inside(bounds(mine), Rect(Vec2(), panel->node->getContentSize())))
                faults.push_back(text + " leaves its plate " + pictureOf(panel->node) + " " + describe(panel->box));
        } else if (panel) {
            // A frame's rim is part of its picture: keep text off it.
            Rect frame = panel->box;
            float margin = std::min(16.0f, 0.05f * frame.size.width);
            frame = Rect(frame.getMinX() + margin, frame.getMinY(), frame.size.width - 2 * margin, frame.size.height);
            if (!inside(box, frame)) faults.push_back(text + " leaves its panel " + describe(frame));
        }
        for (const Obstacle& o : obstacles) {
            // Its own button, the button's picture and the plate it is written on are where it belongs.
            if (isAncestor(o.node, label) || (o.button && isAncestor(o.button, label))) continue;
            if (overlap(quad, o.box)) faults.push_back(text + " is under " + o.name + " " + describe(bounds(o.box)));
        }
        out.push_back({label, quad});
    }
    for (Node* child : node->getChildren()) collect(child, screen, plates, obstacles, out, faults);
}

// Every layout fault of the screen under `root` shown in `screen`: labels leaving the screen or their
// plate, labels over each other, labels under buttons and under pictures with words of their own.
std::vector<std::string> layoutFaults(Node* root, const Rect& screen, const std::string& screenName,
                                      const std::string& language) {
    std::vector<Placed> labels;
    std::vector<std::string> faults;
    std::vector<Plate> plates;
    std::vector<Obstacle> obstacles;
    collectShapes(root, nullptr, plates, obstacles);
    collect(root, screen, plates, obstacles, labels, faults);
    for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const std::string& a = labels[i].label->getString();
            const std::string& b = labels[j].label->getString();
            if (overlap(labels[i].box, labels[j].box) && !excepted(screenName, language, a, b))
                faults.push_back("'" + a + "' " + describe(bounds(labels[i].box)) + " overlaps '" + b + "' " +
                                 describe(bounds(labels[j].box)));
        }
    }
    return faults;
}

class ScreenLayoutTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths(
            {std::string(TILEFALL_BINARY_DIR) + "/assets/", std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
        // Silences logging during the test. setLogSink hands back the sink it replaces, which must
        // be kept so that TearDown can restore it.
        previous_ = setLogSink([](const std::string&) {});
    }
    void TearDown() override { setLogSink(previous_); }
    LogSink previous_;
};

// Every label of every screen stays inside the screen and its plate, overlaps no other label of that
// screen and lies under no button or picture with words, in every language and window size.
TEST_P(ScreenLayoutTest, LabelsStayInsideAndApart) {
    const std::string& language = GetParam();
    for (Size frame : catalog::frameSizes()) {
        for (const std::string& screen : catalog::screenNames()) {
            SCOPED_TRACE(language + " " + screen + " " + std::to_string(int(frame.width)) + "x" +
                         std::to_string(int(frame.height)));
            catalog::Shot shot;
            if (!shot.open(language, frame, screen)) {
                ADD_FAILURE() << shot.error();
                continue;
            }
            Director* director = Director::getInstance();
            Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
            const std::vector<std::string> faults = layoutFaults(shot.root(), visible, screen, language);
            for (const std::string& f : faults) ADD_FAILURE() << f;
        }
    }
}

// The check itself, on a small dialog: a title under the close button, a turned label whose outline
// reaches a button (or only its bounding box does), a caption on its own button, a label under a
// picture that carries words.
TEST_F(ScreenLayoutTest, CheckFindsLabelsUnderButtonsAndWordPictures) {
    struct Case {
        const char* name;
        Vec2 close;            // where the close button sits
        float turn;            // the title's rotation
        bool wordPicture;      // a picture with words under the title
        const char* expected;  // a fault naming this, or "" for none
    } cases[] = {
        {"title under the close button", {440, 540}, 0, false, "is under button shopboy/backtomenu.png"},
        {"close button clear of the title", {520, 640}, 0, false, ""},
        {"turned title reaching the button", {400, 590}, -30, false, "is under button shopboy/backtomenu.png"},
        // The title's bounding box reaches the button's corner, its turned outline does not.
        {"turned title clear of the button", {459, 437}, -30, false, ""},
        {"title over a picture with words", {520, 640}, 0, true, "is under picture play/partid10-en.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root(Node::create());
        Sprite* plate = Sprite::create("over/overback.png");
        ASSERT_TRUE(plate);
        plate->setPosition(320, 480);
        root->addChild(plate);
        Label* title = Label::createWithBMFont("font/en.fnt", "Value Pack");
        ASSERT_TRUE(title);
        title->setPosition(320, 540);
        title->setRotation(c.turn);
        root->addChild(title, 1);
        if (c.wordPicture) {
            Sprite* words = Sprite::create("play/partid10-en.png");
            words->setPosition(320, 560);
            root->addChild(words);
        }
        Menu* menu = Menu::create();
        menu->setPosition(0, 0);
        root->addChild(menu, 2);
        auto* close = MenuItemImage::create("shopboy/backtomenu.png", "shopboy/backtomenu.png", MenuItem::Callback());
        close->setPosition(c.close);
        menu->addChild(close);
        // A caption on its own button is where it belongs.
        auto* buy = MenuItemImage::create("pause/buttype2.png", "pause/buttype2.png", MenuItem::Callback());
        buy->setPosition(320, 300);
        Label* caption = Label::createWithBMFont("font/en.fnt", "Buy");
        caption->setPosition(buy->getContentSize().width / 2, buy->getContentSize().height / 2);
        buy->addChild(caption);
        menu->addChild(buy);

        const std::vector<std::string> faults = layoutFaults(root.get(), Rect(0, 0, 640, 960), "test", "en");
        if (!*c.expected) {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("'Value Pack'"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.expected), std::string::npos) << faults[0];
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ScreenLayoutTest, ::testing::ValuesIn(catalog::languages()),
                         [](const auto& info) {
                             // Test names in GoogleTest may hold only letters, digits and
                             // underscores, so a code such as "zh-Hant" has to become "zh_Hant".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
