/*
 * Keeps the links, order, active flags and transforms of a scene's tree. Nodes hold plain pointers
 * to their children and components, which are handed to the engine on creation. Moving,
 * reordering, switching and destroying nodes raise the engine's tree revision. Changes to a
 * subtree first settle the state of all its nodes and only then call components, as those
 * callbacks may change the tree again.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <ranges>

#include "platform/engine/Engine.h"

namespace Platform {

Node& Node::AddChild(std::string name) {
  Node& child = _engine.NewNode(std::move(name));
  child._parent = this;
  child._activeInTree = _activeInTree;
  // The child must be in the list before Destroy runs, which does nothing for a node its parent
  // does not list.
  _children.push_back(&child);
  // A callback may carry on building under a node that it has just destroyed.
  if (_dying) child.Destroy();
  return child;
}

Node& Node::Instantiate(const Template& recipe) {
  Node* made = nullptr;
  _engine.Build([&] { made = &recipe(*this); });
  return *made;
}

void Node::SetParent(Node& parent) {
  // IsWithin counts the node itself, so this refuses a move under itself as well as under a
  // descendant.
  if (!_parent || parent.IsWithin(*this)) throw std::logic_error("Node " + _name + " cannot move there.");
  if (_dying || parent._dying) return Destroy();
  std::erase(_parent->_children, this);
  _parent = &parent;
  parent._children.push_back(this);
  RefreshActive();
}

int Node::SiblingIndex() const {
  if (!_parent) return 0;
  return static_cast<int>(std::ranges::find(_parent->_children, this) - _parent->_children.begin());
}

void Node::SetSiblingIndex(int index) {
  if (!_parent || _dying) return;
  auto& siblings = _parent->_children;
  // The index is the final place, this node included: in A B C, moving A to 1 gives B A C, and 9
  // is clamped to 2 and gives B C A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (siblings[index] == this) return;
  std::erase(siblings, this);
  siblings.insert(siblings.begin() + index, this);
  ++_engine._treeRevision;
}

bool Node::IsWithin(const Node& ancestor) const {
  return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

Node* Node::Child(std::string_view name) const {
  const auto found = std::ranges::find(_children, name, &Node::_name);
  return found == _children.end() ? nullptr : *found;
}

Node* Node::Descendant(std::string_view name) const {
  for (Node* child : _children) {
    if (Node* found = child->_name == name ? child : child->Descendant(name)) return found;
  }
  return nullptr;
}

Node* Node::ActiveDescendant(std::string_view name) const {
  for (Node* child : _children) {
    if (!child->_activeInTree) continue;
    if (Node* found = child->_name == name ? child : child->ActiveDescendant(name)) return found;
  }
  return nullptr;
}

void Node::Destroy() {
  // The parent pointer outlives the removal, so the erase count is what shows that a node has
  // already left the tree.
  if (!_parent || IsDestroyed() || std::erase(_parent->_children, this) == 0) return;
  Dismantle();
}

void Node::DestroyChildren() {
  // Works on a copy, since each Destroy erases from _children.
  const std::vector<Node*> children = _children;
  // Not views::reverse, which clang 14 cannot compile from this standard library.
  for (auto child = children.rbegin(); child != children.rend(); ++child) (*child)->Destroy();
}

// Marks the whole subtree as dying, then notifies every component before the first one expires, so
// a callback can still reach the others. Both lists are snapshots: AddChild and Attach see _dying
// and destroy what callbacks add meanwhile.
void Node::Dismantle() {
  const std::vector<Node*> nodes = Subtree();
  std::vector<Component*> components;
  for (Node* node : nodes) {
    node->_dying = true;
    components.insert(components.end(), node->_components.begin(), node->_components.end());
  }
  for (Component* component : components) component->NotifyDestroyed();
  for (Component* component : components) component->Expire();
  for (Node* node : nodes) node->Expire();
  ++_engine._treeRevision;
}

void Node::SetActive(bool active) {
  if (std::exchange(_active, active) != active) RefreshActive();
}

void Node::RefreshActive() {
  ++_engine._treeRevision;
  // Every flag is right before the first callback, which may change the tree again.
  std::vector<Component*> components;
  for (Node* node : Subtree()) {
    // Subtree lists parents before children, so the parent's flag is already up to date here. With
    // A switched off and its child B on, A becomes false first, and then B does too.
    node->_activeInTree = node->_active && (!node->_parent || node->_parent->_activeInTree);
    components.insert(components.end(), node->_components.begin(), node->_components.end());
  }
  for (Component* component : components) component->RefreshLive();
}

std::vector<Node*> Node::Subtree() {
  std::vector<Node*> nodes{this};
  // The list grows while it is walked, breadth first; an index survives the reallocation that
  // would break an iterator.
  for (std::size_t next = 0; next < nodes.size(); ++next) {
    const auto& children = nodes[next]->_children;
    nodes.insert(nodes.end(), children.begin(), children.end());
  }
  return nodes;
}

Transform Node::WorldTransform() const {
  return _parent ? _parent->WorldTransform() * LocalTransform() : LocalTransform();
}

void Node::SetWorldPosition(Vec2 position) {
  // Under a parent scaled to 0 on an axis, the inverse takes everything to the origin, so the
  // local position becomes (0, 0).
  _position = _parent ? _parent->WorldTransform().Inverse().Point(position) : position;
}

float Node::WorldRotation() const { return _rotation + (_parent ? _parent->WorldRotation() : 0); }

void Node::SetWorldRotation(float degrees) { _rotation = degrees - (_parent ? _parent->WorldRotation() : 0); }

Component& Node::Attach(std::unique_ptr<Component> component) {
  // Taken before the pointer is moved away below. The node is set early too, because OnAttached
  // may ask for it.
  Component& attached = *component;
  attached._node = this;
  _engine.Build([&] {
    _components.push_back(&attached);
    _engine.Adopt(std::move(component));
    attached.OnAttached();
    if (_dying) attached.Destroy();
  });
  return attached;
}

}  // namespace Platform
