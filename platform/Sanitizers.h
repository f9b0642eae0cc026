#pragma once
// What a build with AddressSanitizer or ThreadSanitizer must do differently, known at compile time.

namespace sanitize {

// The sanitizer keeps its own record of every thread's stack and memory: a child process may not run on a
// stack of ours inside this process's memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool TracksStacks = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool TracksStacks = true;
#else
constexpr bool TracksStacks = false;
#endif
#else
constexpr bool TracksStacks = false;
#endif

}  // namespace sanitize
