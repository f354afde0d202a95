#pragma once

#include <string>

namespace tw {

class Node;

// Reads a layout file (docs/layout-format.md) into a node tree. Returns an autoreleased
// root, or null and one log line naming the file and the fault when the file is missing or
// malformed.
class LayoutLoader {
  public:
    static Node* createNode(const std::string& filename);
    static Node* createNodeFromString(const std::string& json, const std::string& nameForLog);
};

} // namespace tw
