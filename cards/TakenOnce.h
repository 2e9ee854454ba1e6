#pragma once
// Marks a value a component takes once from its object (a resting place). A copied component
// starts without it: the copy is a new object and takes its own.

#include <utility>

struct TakenOnce {
  bool taken = false;
  TakenOnce() = default;
  TakenOnce(const TakenOnce&) {}
  TakenOnce& operator=(const TakenOnce&) { return *this; }
  // True the first time only.
  bool Take() { return !std::exchange(taken, true); }
};
