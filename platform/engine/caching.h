#pragma once
// Switch for the engine's derived-value caches: world transforms, resolved sizes, layout
// arrangements and the canvas draw order. On by default; benchmarks and tests turn it off to
// measure or check against the uncached computation. Dirty flags are kept either way, so the
// switch may be flipped at any time.
namespace engine {

namespace caching_detail {
inline bool enabled = true;
}

inline bool CachesEnabled() { return caching_detail::enabled; }
inline void SetCachesEnabled(bool on) { caching_detail::enabled = on; }

}  // namespace engine
