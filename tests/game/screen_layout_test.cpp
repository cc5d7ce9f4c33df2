/*
 * Opens each catalogued screen in each language and window size and checks, by the world-space
 * boxes of its labels, that text stays on the screen, inside its panel and clear of other text. A
 * first walk over the node tree gathers the visible sprites as plates; it must finish before the
 * second walk, which measures the labels and looks up each one's panel among those plates. The
 * second walk notes edge faults as strings and hands back the placed labels, which the test then
 * compares in pairs. Faults are gathered per screen and reported together, so one run lists them
 * across screens instead of stopping at the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenCatalog.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileUtils.h"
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

// Returns the upright box around the transformed rectangle. For a rotated node that box is larger
// than the drawn shape: a 10x10 square turned by 45 degrees gives about 14.1x14.1.
Rect toWorld(const Node* node, const Rect& local) {
    AffineTransform m = node->getNodeToWorldTransform();
    // Two opposite corners would not do: under rotation or mirroring any of the four can become
    // the leftmost, lowest, rightmost or topmost.
    Vec2 corners[4] = {
        m.apply({local.getMinX(), local.getMinY()}), m.apply({local.getMaxX(), local.getMinY()}),
        m.apply({local.getMaxX(), local.getMaxY()}), m.apply({local.getMinX(), local.getMaxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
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

// The shared width or height comes out negative when the boxes are apart. Both must exceed kSlack,
// so ranges 0 to 50 and 47 to 90 share 3 across, yet count as overlapping only if they also share
// more than 2 in height.
bool overlap(const Rect& a, const Rect& b) {
    float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > kSlack && h > kSlack;
}

std::string describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.getMinX() << "," << r.getMinY() << " " << r.size.width << "x" << r.size.height << ")";
    return out.str();
}

// A label that passed the visibility checks. The pointer is borrowed from the scene tree, so it
// may be used only while that screen stands.
struct Placed {
    const Label* label;
    // World box of the text itself, not of the node's content size.
    Rect box;
};

// A visible sprite that may serve as a label's panel.
struct Plate {
    const Node* node;
    Rect box;
};

// Adds parents before their children. An invisible node ends the walk for its whole subtree, so
// nothing beneath it can become a panel.
void collectPlates(const Node* node, std::vector<Plate>& out) {
    if (!node->isVisible()) return;
    // A sprite without area is left out, but its children are still visited. Panel lookup relies
    // on this: an empty sprite used only as a holder is passed over on the way up.
    if (dynamic_cast<const Sprite*>(node) && node->getContentSize().width > 0 &&
        node->getContentSize().height > 0)
        out.push_back({node, toWorld(node, Rect(Vec2(), node->getContentSize()))});
    for (const Node* child : node->getChildren()) collectPlates(child, out);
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
void collect(Node* node, const Rect& screen, const std::vector<Plate>& plates, std::vector<Placed>& out,
             std::vector<std::string>& faults) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<Label*>(node)) {
        const Rect& local = label->getTextBounds();
        // Text that shows nothing cannot collide with anything. The early return also leaves the
        // label's own children unvisited.
        if (label->getString().empty() || local.size.width <= 0 || label->getDisplayedOpacity() == 0) return;
        Rect box = toWorld(label, local);
        // Only the nearest list above the label is consulted. A label fully outside its frame is
        // dropped, while one partly in view goes on with its whole box, unclipped.
        for (const Node* up = label->getParent(); up; up = up->getParent()) {
            if (auto* list = dynamic_cast<const ScrollView*>(up)) {
                Rect frame = toWorld(list, Rect(Vec2(), list->getContentSize()));
                if (!frame.intersectsRect(box)) return;
                break;
            }
        }
        // A fault here does not end the work on this label: it is still checked against its panel
        // and compared with the others, so one label can give several faults.
        if (!inside(box, screen))
            faults.push_back("'" + label->getString() + "' " + describe(box) + " leaves the screen " +
                             describe(screen));
        bool ancestor = false;
        if (const Plate* panel = panelOf(label, box, plates, ancestor)) {
            Rect frame = panel->box;
            if (!ancestor) {
                // A frame's rim is part of its picture: keep text off it.
                float margin = std::min(16.0f, 0.05f * frame.size.width);
                // The rim is taken off the left and right only. It is 5 percent of the width, at
                // most 16: a frame 200 wide loses 10 on each side, one 600 wide would lose 30 but
                // loses 16.
                frame = Rect(frame.getMinX() + margin, frame.getMinY(), frame.size.width - 2 * margin,
                             frame.size.height);
            }
            if (!inside(box, frame))
                faults.push_back("'" + label->getString() + "' " + describe(box) + " leaves its panel " +
                                 describe(frame));
        }
        out.push_back({label, box});
    }
    for (Node* child : node->getChildren()) collect(child, screen, plates, out, faults);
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

// Every label of every screen stays inside the screen and its panel and overlaps no other label of
// that screen, in every language and window size.
TEST_P(ScreenLayoutTest, LabelsStayInsideAndApart) {
    const std::string& language = GetParam();
    for (Size frame : catalog::frameSizes()) {
        for (const std::string& screen : catalog::screenNames()) {
            SCOPED_TRACE(language + " " + screen + " " + std::to_string(int(frame.width)) + "x" +
                         std::to_string(int(frame.height)));
            // Built anew for each combination. It has to outlive the vectors' use below, since
            // they hold pointers into its tree.
            catalog::Shot shot;
            // A screen that will not open counts as one failure, and the loop moves on to the next
            // screen.
            if (!shot.open(language, frame, screen)) {
                ADD_FAILURE() << shot.error();
                continue;
            }
            Director* director = Director::getInstance();
            // Read after open, which was given the frame size, so the rectangle belongs to this
            // window and not to the previous one.
            Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
            std::vector<Placed> labels;
            std::vector<std::string> faults;
            std::vector<Plate> plates;
            collectPlates(shot.root(), plates);
            collect(shot.root(), visible, plates, labels, faults);
            for (size_t i = 0; i < labels.size(); ++i) {
                // Starting at i + 1 compares each pair once and no label with itself: three labels
                // give three comparisons.
                for (size_t j = i + 1; j < labels.size(); ++j) {
                    const std::string& a = labels[i].label->getString();
                    const std::string& b = labels[j].label->getString();
                    if (overlap(labels[i].box, labels[j].box) && !excepted(screen, language, a, b))
                        faults.push_back("'" + a + "' " + describe(labels[i].box) + " overlaps '" + b + "' " +
                                         describe(labels[j].box));
                }
            }
            for (const std::string& f : faults) ADD_FAILURE() << f;
        }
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
