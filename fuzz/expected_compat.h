#pragma once
// Force-included (-include) into the clang build of the fuzz targets only. clang 14 cannot
// instantiate libstdc++ 12's <expected>: that header needs the conditionally trivial special
// members of C++20 concepts (__cpp_concepts >= 202002L), so it defines nothing and every
// std::expected in the code fails to compile. This fills the gap with the subset the code
// uses; where the library has its own (g++, a newer clang), the library's is used unchanged.
#include <version>

// Before C++17 std::unexpected() is the old exception-specification handler: C++23 only.
#if __cplusplus > 202002L && !defined(__cpp_lib_expected)

#include <exception>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace std {

template <class E>
class unexpected {
 public:
  template <class G = E>
  requires(!is_same_v<remove_cvref_t<G>, unexpected> && is_constructible_v<E, G>) constexpr explicit unexpected(G&& g)
      : m_error(std::forward<G>(g)) {}
  constexpr const E& error() const& noexcept { return m_error; }
  constexpr E& error() & noexcept { return m_error; }
  constexpr E&& error() && noexcept { return std::move(m_error); }
  constexpr const E&& error() const&& noexcept { return std::move(m_error); }

 private:
  E m_error;
};
template <class E>
unexpected(E) -> unexpected<E>;

template <class E>
class bad_expected_access : public exception {
 public:
  explicit bad_expected_access(E e) : m_error(std::move(e)) {}
  const char* what() const noexcept override { return "bad access to std::expected without expected value"; }
  const E& error() const& noexcept { return m_error; }

 private:
  E m_error;
};

struct unexpect_t {
  explicit unexpect_t() = default;
};
inline constexpr unexpect_t unexpect{};

template <class T, class E>
class expected {
 public:
  using value_type = T;
  using error_type = E;
  using unexpected_type = unexpected<E>;

  expected() requires is_default_constructible_v<T> : m_has(true) { ::new (addressof(m_value)) T(); }
  expected(const expected& o) : m_has(o.m_has) {
    if (m_has)
      ::new (addressof(m_value)) T(o.m_value);
    else
      ::new (addressof(m_error)) E(o.m_error);
  }
  expected(expected&& o) noexcept(is_nothrow_move_constructible_v<T>&& is_nothrow_move_constructible_v<E>)
      : m_has(o.m_has) {
    if (m_has)
      ::new (addressof(m_value)) T(std::move(o.m_value));
    else
      ::new (addressof(m_error)) E(std::move(o.m_error));
  }
  template <class U = T>
  requires(!is_same_v<remove_cvref_t<U>, expected> && !is_same_v<remove_cvref_t<U>, in_place_t> &&
           !is_same_v<remove_cvref_t<U>, unexpect_t> && is_constructible_v<T, U>) expected(U&& v)
      : m_has(true) {
    ::new (addressof(m_value)) T(std::forward<U>(v));
  }
  template <class G>
  requires is_constructible_v<E, const G&> expected(const unexpected<G>& u) : m_has(false) {
    ::new (addressof(m_error)) E(u.error());
  }
  template <class G>
  requires is_constructible_v<E, G> expected(unexpected<G>&& u) : m_has(false) {
    ::new (addressof(m_error)) E(std::move(u).error());
  }
  template <class... A>
  explicit expected(in_place_t, A&&... a) : m_has(true) {
    ::new (addressof(m_value)) T(std::forward<A>(a)...);
  }
  template <class... A>
  explicit expected(unexpect_t, A&&... a) : m_has(false) {
    ::new (addressof(m_error)) E(std::forward<A>(a)...);
  }
  ~expected() { destroy(); }

  expected& operator=(const expected& o) {
    if (this != &o) {
      destroy();
      ::new (this) expected(o);
    }
    return *this;
  }
  expected& operator=(expected&& o) noexcept(is_nothrow_move_constructible_v<T>&& is_nothrow_move_constructible_v<E>) {
    if (this != &o) {
      destroy();
      ::new (this) expected(std::move(o));
    }
    return *this;
  }
  template <class U = T>
  requires(!is_same_v<remove_cvref_t<U>, expected> && is_constructible_v<T, U>) expected& operator=(U&& v) {
    destroy();
    ::new (this) expected(std::forward<U>(v));
    return *this;
  }
  template <class G>
  expected& operator=(const unexpected<G>& u) {
    destroy();
    ::new (this) expected(u);
    return *this;
  }
  template <class G>
  expected& operator=(unexpected<G>&& u) {
    destroy();
    ::new (this) expected(std::move(u));
    return *this;
  }

  bool has_value() const noexcept { return m_has; }
  explicit operator bool() const noexcept { return m_has; }
  T* operator->() noexcept { return addressof(m_value); }
  const T* operator->() const noexcept { return addressof(m_value); }
  T& operator*() & noexcept { return m_value; }
  const T& operator*() const& noexcept { return m_value; }
  T&& operator*() && noexcept { return std::move(m_value); }
  T& value() & {
    check();
    return m_value;
  }
  const T& value() const& {
    check();
    return m_value;
  }
  T&& value() && {
    check();
    return std::move(m_value);
  }
  E& error() & noexcept { return m_error; }
  const E& error() const& noexcept { return m_error; }
  E&& error() && noexcept { return std::move(m_error); }
  template <class U>
  T value_or(U&& other) const& {
    return m_has ? m_value : static_cast<T>(std::forward<U>(other));
  }
  template <class U>
  T value_or(U&& other) && {
    return m_has ? std::move(m_value) : static_cast<T>(std::forward<U>(other));
  }

 private:
  void check() const {
    if (!m_has) throw bad_expected_access<E>(m_error);
  }
  void destroy() {
    if (m_has)
      m_value.~T();
    else
      m_error.~E();
  }
  bool m_has;
  union {
    T m_value;
    E m_error;
  };
};

namespace kelmora_expected {
struct Nothing {};
}  // namespace kelmora_expected

// The value-less form: the general one holding nothing.
template <class E>
class expected<void, E> : public expected<kelmora_expected::Nothing, E> {
  using Base = expected<kelmora_expected::Nothing, E>;

 public:
  using value_type = void;
  using Base::Base;
  expected() = default;
  explicit expected(in_place_t) : Base() {}
  void operator*() const noexcept {}
  void value() const { (void)Base::value(); }
};

}  // namespace std

#endif  // !__cpp_lib_expected
