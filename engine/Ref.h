#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as null once the object is
// destroyed, so one screen can keep a reference to another's button without owning it.

#include <memory>

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : m_Ptr(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : m_Ptr(other.weak()) {}
  // From a raw pointer to something owned by the scene tree (every object and component is).
  Ref(T* p) {
    if (p) m_Ptr = std::static_pointer_cast<T>(SharedFrom(p));
  }

  T* get() const { return m_Ptr.expired() ? nullptr : m_Ptr.lock().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !m_Ptr.expired(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  const std::weak_ptr<T>& weak() const { return m_Ptr; }
  void reset() { m_Ptr.reset(); }

 private:
  template <class U>
  static auto SharedFrom(U* p) { return p->shared_from_this(); }
  std::weak_ptr<T> m_Ptr;
};

}  // namespace engine
