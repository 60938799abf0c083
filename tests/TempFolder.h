// A folder of the test's own under the system's temporary folder, made fresh for each run and
// removed with the object: test programs of other worktrees, and other tests of this program
// that ctest runs side by side, never see or remove each other's files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class TempFolder {
public:
    // `tag` names the folder for a person looking in the temporary folder.
    explicit TempFolder(const std::string& tag) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("vardemont-" + tag + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace testing_support
