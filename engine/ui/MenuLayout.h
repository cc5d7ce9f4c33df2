#pragma once
// Column and row placement shared by the menus: items are centred on the container's origin, each
// taking its scaled size plus `padding`, in the order they were added.

#include <vector>

namespace engine {

class Node;

// Top to bottom, x = 0.
void alignNodesVertically(const std::vector<Node*>& nodes, float padding);
// Left to right, y = 0.
void alignNodesHorizontally(const std::vector<Node*>& nodes, float padding);

}  // namespace engine
