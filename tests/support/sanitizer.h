// Whether the tests are built with AddressSanitizer or ThreadSanitizer,
// which reserve terabytes of address space for their shadow: a program
// built with either cannot start under an address-space limit.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kShadowingSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kShadowingSanitizer = true;
#else
constexpr bool kShadowingSanitizer = false;
#endif
#else
constexpr bool kShadowingSanitizer = false;
#endif
