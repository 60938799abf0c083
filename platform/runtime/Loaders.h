// Loaders of bytes, pictures (PNG, JPEG) and XML. Each calls back exactly once, at a later
// completion step (never inside the call that started it), with the result or null; failures
// are logged.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/CompletionQueue.h"
#include "runtime/FileSource.h"
#include "runtime/Picture.h"

namespace pugi {
class xml_document;
}

namespace runtime {

class Loaders {
public:
    Loaders(CompletionQueue& queue, std::shared_ptr<FileSource> files) : _queue(queue), _files(std::move(files)) {}

    void loadBytes(const std::string& path, std::function<void(std::shared_ptr<const std::string>)> done);
    void loadPicture(const std::string& path, std::function<void(std::shared_ptr<Picture>)> done);
    void loadXml(const std::string& path, std::function<void(std::shared_ptr<pugi::xml_document>)> done);

    void setFileSource(std::shared_ptr<FileSource> files) { _files = std::move(files); }
    const std::shared_ptr<FileSource>& fileSource() const { return _files; }

private:
    CompletionQueue& _queue;
    std::shared_ptr<FileSource> _files;
};

}  // namespace runtime
