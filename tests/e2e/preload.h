// A program's environment with a library preloaded into it (LD_PRELOAD).
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

// A sanitized program's runtime wants to be loaded first and would refuse to
// run after the library: it is told not to mind, and given asan_options
// beside the test's own.
inline std::vector<std::string> preloading(const char *library, const std::string &asan_options = "") {
    std::vector<std::string> env{std::string("LD_PRELOAD=") + library};
#ifdef __SANITIZE_ADDRESS__
    const char *given = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (given ? given : "") + ":verify_asan_link_order=0" +
                  asan_options);
#else
    (void)asan_options;
#endif
    return env;
}
