// Exceptions never cross Xt or Xlib callbacks: every entry from the toolkit
// into our code runs through vkGuard, which reports and swallows them.
#ifndef VK_VKGUARD_H
#define VK_VKGUARD_H

#include <cstdio>
#include <exception>

//! Runs f; an exception is reported on standard error with where and dropped.
template <typename F>
void vkGuard(const char* where, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: uncaught exception: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: uncaught exception\n", where);
    }
}

#endif
