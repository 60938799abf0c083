// Part of every test program: the tests read their files (the shipped assets, fixtures) by paths
// below the source tree and write their pictures to build/pictures there, so a program starts
// in the source tree from whatever folder it was run.
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

const bool kAtSourceRoot = [] {
    std::error_code error;
    std::filesystem::current_path(VARDEMONT_SOURCE_DIR, error);
    if (error) std::fprintf(stderr, "tests: cannot work in %s: %s\n", VARDEMONT_SOURCE_DIR, error.message().c_str());
    return !error;
}();

}  // namespace
