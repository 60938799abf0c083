// Files beside the page, fetched by the browser; results go through the completion queue.
#pragma once

#include <string>

#include "runtime/FileSource.h"

namespace backend {

class WebFileSource : public runtime::FileSource {
public:
    // Relative paths are taken below `root` ("assets").
    explicit WebFileSource(std::string root) : _root(std::move(root)) {}
    void read(const std::string& path, runtime::CompletionQueue& queue, Done done) override;

private:
    std::string _root;
};

}  // namespace backend
