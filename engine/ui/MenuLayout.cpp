/*
 * Places nodes in two passes: the first sums the scaled sizes, the second walks from one end and
 * sets each node's middle, which suits centre-anchored nodes.
 */
#include "engine/ui/MenuLayout.h"

#include "engine/scene/Node.h"

namespace engine {

void alignNodesVertically(const std::vector<Node*>& nodes, float padding) {
    // Starts at -padding because n items have n - 1 gaps. Heights 40 and 20 with padding 10 give
    // 70, so y starts at 35 and the middles land at 15 and -25.
    float total = -padding;
    for (Node* c : nodes) total += c->getContentSize().height * c->getScaleY() + padding;
    float y = total / 2;
    for (Node* c : nodes) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void alignNodesHorizontally(const std::vector<Node*>& nodes, float padding) {
    float total = -padding;
    for (Node* c : nodes) total += c->getContentSize().width * c->getScaleX() + padding;
    float x = -total / 2;
    for (Node* c : nodes) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
