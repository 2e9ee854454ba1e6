#pragma once
// A list of listeners called in the order they were added (on-click, on-change, ...).

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener fn) { m_Listeners.push_back(std::move(fn)); }
  void RemoveAllListeners() { m_Listeners.clear(); }
  size_t listenerCount() const { return m_Listeners.size(); }
  void Invoke(Args... args) const {
    // A copy: a listener may add or remove listeners.
    auto listeners = m_Listeners;
    for (auto& fn : listeners) fn(args...);
  }

 private:
  std::vector<Listener> m_Listeners;
};

}  // namespace engine
