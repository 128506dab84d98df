#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace Platform {

/// A recipe for a subtree: it adds one child to the parent, fills it and returns it. Run it through Node::Instantiate.
using Template = std::function<Node&(Node& parent)>;

/// A named place in a scene's tree, with a transform and components. It lives until it or an ancestor is destroyed.
/// Used on the engine's thread only. Y runs up, and angles are degrees counter-clockwise.
class Node final : public Mortal {
 public:
  Engine& GetEngine() const { return _engine; }
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // The tree. A span is good until the tree next changes.
  Node* Parent() const { return _parent; }
  std::span<Node* const> Children() const { return _children; }
  Node& AddChild(std::string name);
  /// Builds the template as the last child, and only then creates its components.
  Node& Instantiate(const Template& recipe);
  /// Becomes the new parent's last child, with the same local transform. Throws for a root or a cycle.
  void SetParent(Node& parent);
  int SiblingIndex() const;
  /// Clamped to the siblings there are.
  void SetSiblingIndex(int index);
  /// True for the node itself too.
  bool IsWithin(const Node& ancestor) const;

  /// The first direct child of that name, active or not.
  Node* Child(std::string_view name) const;
  /// The first descendant of that name, depth first, active or not.
  Node* Descendant(std::string_view name) const;
  /// The same, leaving out inactive nodes and all that is under them.
  Node* ActiveDescendant(std::string_view name) const;

  /// Takes the node and all under it out of the tree at once. Safe from any callback, and twice. Roots ignore it.
  void Destroy();
  void DestroyChildren();

  bool Active() const { return _active; }
  /// Active, and so is every ancestor.
  bool ActiveInTree() const { return _activeInTree; }
  void SetActive(bool active);

  // The transform, relative to the parent.
  Vec2 Position() const { return _position; }
  void SetPosition(Vec2 position) { _position = position; }
  float Rotation() const { return _rotation; }
  void SetRotation(float degrees) { _rotation = degrees; }
  Vec2 Scale() const { return _scale; }
  void SetScale(Vec2 scale) { _scale = scale; }
  Transform LocalTransform() const { return Transform::From(_position, _rotation, _scale); }

  Transform WorldTransform() const;
  Vec2 WorldPosition() const { return WorldTransform().Origin; }
  void SetWorldPosition(Vec2 position);
  /// The sum of the rotations from the root down; scales play no part.
  float WorldRotation() const;
  void SetWorldRotation(float degrees);

  // Components, in the order in which they were added.
  std::span<Component* const> Components() const { return _components; }

  template <std::derived_from<Component> T, typename... Args>
  T& Add(Args&&... args) {
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }

  /// The first component that is a T, which may also be an interface.
  template <typename T>
  T* Get() const {
    for (Component* component : _components) {
      if (T* found = dynamic_cast<T*>(component)) return found;
    }
    return nullptr;
  }

  template <std::derived_from<Component> T>
  T& GetOrAdd() {
    T* found = Get<T>();
    return found ? *found : Add<T>();
  }

  /// On this node, or else on the nearest ancestor that has one.
  template <typename T>
  T* GetAbove() const {
    if (T* found = Get<T>()) return found;
    return _parent ? _parent->GetAbove<T>() : nullptr;
  }

  /// On this node, or else on the first descendant that has one, active or not.
  template <typename T>
  T* GetBelow() const {
    if (T* found = Get<T>()) return found;
    for (const Node* child : _children) {
      if (T* found = child->GetBelow<T>()) return found;
    }
    return nullptr;
  }

  /// Visits this node and its descendants depth first, leaving out the inactive. The visit must not change the tree.
  void ForEachActive(const auto& visit) {
    if (!_activeInTree) return;
    visit(*this);
    for (Node* child : _children) child->ForEachActive(visit);
  }

 private:
  friend class Component;
  friend class Engine;

  Node(Engine& engine, std::string name) : _engine(engine), _name(std::move(name)) {}

  Component& Attach(std::unique_ptr<Component> component);
  void Dismantle();
  void RefreshActive();
  std::vector<Node*> Subtree();

  Engine& _engine;
  std::string _name;
  Node* _parent = nullptr;
  std::vector<Node*> _children;
  std::vector<Component*> _components;
  Vec2 _position;
  Vec2 _scale{1, 1};
  float _rotation = 0;
  bool _active = true;
  bool _activeInTree = true;
  bool _dying = false;
};

}  // namespace Platform
