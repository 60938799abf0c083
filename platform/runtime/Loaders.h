// Loaders of bytes, pictures (PNG) and XML. Each calls back exactly once, at a later
// completion step (never inside the call that started it), with the result or null; failures
// are logged. Paths beginning "http://" or "https://" are web loads (WebLoader's rules).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/CompletionQueue.h"
#include "runtime/FileSource.h"
#include "runtime/Picture.h"
#include "runtime/web/WebLoader.h"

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
    void setWebLoader(std::shared_ptr<WebLoader> web) { _web = std::move(web); }

private:
    CompletionQueue& _queue;
    std::shared_ptr<FileSource> _files;
    std::shared_ptr<WebLoader> _web;
};

}  // namespace runtime
