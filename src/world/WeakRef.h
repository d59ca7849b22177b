// Non-owning references that cannot dangle. An object that others may refer
// to past its lifetime (a character: a projectile's owner, a leap target)
// holds a LifeToken; a WeakRef made from it resolves to null once the object
// is destroyed, so identity tests and lookups stay safe after it has left the
// level.
#pragma once

#include <memory>

class LifeToken {
public:
  LifeToken() : token_(std::make_shared<char>(0)) {}
  // A copy or move is a different object with its own life.
  LifeToken(const LifeToken &) : LifeToken() {}
  // Assignment keeps this object's own life: nothing is copied, so
  // assigning to itself is no different.
  LifeToken &operator=(const LifeToken &) { return *this; } // NOLINT(bugprone-unhandled-self-assignment)

  std::weak_ptr<const char> watch() const { return token_; }

private:
  std::shared_ptr<const char> token_;
};

template <typename T> class WeakRef {
public:
  WeakRef() = default;
  WeakRef(T *object, const LifeToken &life) : object_(object), life_(life.watch()) {}

  // The object, or null once it has been destroyed.
  T *get() const { return life_.expired() ? nullptr : object_; }
  explicit operator bool() const { return get() != nullptr; }
  T *operator->() const { return get(); }
  // True only for a living object that is exactly `other`.
  bool refersTo(const T *other) const { return other != nullptr && get() == other; }
  void reset() {
    object_ = nullptr;
    life_.reset();
  }

private:
  T *object_ = nullptr;
  std::weak_ptr<const char> life_;
};
