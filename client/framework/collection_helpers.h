/*
 * Stateless templates over the standard containers: nothing is kept between calls. The list
 * helpers return a new vector or reorder the given one in place, and the clock-seeded shuffle
 * passes its generator to the overload that takes a draw. The sequence helpers need only begin and
 * end, the map helpers find or operator[]. The typed getters share one private lookup that expects
 * std::any values.
 */
#pragma once
// Helpers for the standard containers: copy and shuffle a list, visit, test and look up
// sequences and dictionaries.
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

class ExtensionsList {
 public:
  // Each element copied by its own copy operation (Clone() when it has one).
  template <class T>
  static std::vector<T> Clone(const std::vector<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    for (const T& e : list) {
      // Chosen at compile time per element type. A list of shared pointers has no Clone() on the
      // pointer itself, so both lists then share the pointed-to objects.
      if constexpr (requires { e.Clone(); }) out.push_back(e.Clone());
      else out.push_back(e);
    }
    return out;
  }
  // Fisher-Yates from the end with a generator seeded from the millisecond clock, one per
  // call (two calls within one millisecond draw the same sequence).
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    std::ranlux24_base rng(static_cast<uint32_t>(ms));  // a subtractive-with-carry generator
    Shuffle(list, [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); });
  }
  // The same with a chosen draw: draw(n) gives 0..n-1.
  template <class T>
  static void Shuffle(std::vector<T>& list, const std::function<int(int)>& draw) {
    int n = static_cast<int>(list.size());
    // The slot at n is final after each swap. With [A,B,C] and a draw of 0 each time: C,B,A, then
    // B,C,A. Lists of zero or one element draw nothing.
    while (n > 1) {
      const int k = draw(n);
      --n;
      std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }
};

class IContainerHelper {
 public:
  template <class Seq, class F>
  static void Each(const Seq& seq, F&& action) {
    // An action that accepts an element and an int gets the running index from 0; otherwise it
    // gets the element alone.
    if constexpr (std::is_invocable_v<F, decltype(*std::begin(seq)), int>) {
      int i = 0;
      for (const auto& e : seq) action(e, i++);
    } else {
      for (const auto& e : seq) action(e);
    }
  }
  template <class Seq>
  static bool IsNullOrEmpty(const Seq* seq) {
    return !seq || std::begin(*seq) == std::end(*seq);
  }
  template <class Seq>
  static bool IsNullOrEmpty(const Seq& seq) {
    return std::begin(seq) == std::end(seq);
  }
  template <class Seq, class Pred>
  static bool IsCondition(const Seq& seq, Pred&& pred) {
    for (const auto& e : seq)
      if (pred(e)) return true;
    return false;
  }
  template <class T>
  static bool AddNotOverlap(std::vector<T>& list, const T& item) {
    for (const auto& e : list)
      if (e == item) return false;
    list.push_back(item);
    return true;
  }
  template <class Map, class K, class V>
  static void AddOrUpdate(Map& map, const K& key, V&& value) {
    // operator[] makes a default value for a new key before assigning, so the mapped type must be
    // default-constructible.
    map[key] = std::forward<V>(value);
  }
  template <class Map, class K, class V>
  static auto GetValueOrDefault(const Map& map, const K& key, const V& fallback) -> typename Map::mapped_type {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type(fallback) : it->second;
  }
  template <class Map, class K>
  static std::optional<bool> GetAsBool(const Map& map, const K& key) {
    return As<bool>(map, key);
  }
  template <class Map, class K>
  static std::optional<int32_t> GetAsInt(const Map& map, const K& key) {
    return As<int32_t>(map, key);
  }
  template <class Map, class K>
  static std::optional<float> GetAsFloat(const Map& map, const K& key) {
    return As<float>(map, key);
  }
  template <class Map, class K>
  static std::optional<std::string> GetAsString(const Map& map, const K& key) {
    return As<std::string>(map, key);
  }
  // A missing key is inserted with a default value, so a lookup can grow the map; the returned
  // reference writes into it.
  template <class Map, class K>
  static typename Map::mapped_type& GetOrCreateValue(Map& map, const K& key) {
    return map[key];
  }
  template <class T, class Rng>
  static const T& RandomElement(const std::vector<T>& list, Rng& rng) {
    // The list must not be empty: the upper bound is size() - 1 in an unsigned type.
    return list[static_cast<size_t>(std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng))];
  }

 private:
  template <class T, class Map, class K>
  static std::optional<T> As(const Map& map, const K& key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    // any_cast matches the exact stored type and converts nothing: an int64_t read through
    // GetAsInt gives nullopt, just as a missing key does.
    if (const T* v = std::any_cast<T>(&it->second)) return *v;
    return std::nullopt;
  }
};
