// Loaders of bytes, pictures (PNG) and XML. Each calls back exactly once, at a later
// completion step (never inside the call that started it), with the result or null; failures
// are logged. Paths beginning "http://" or "https://" are web loads (WebLoader's rules).
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <map>
#include <memory>
#include <string>

#include "runtime/CompletionQueue.h"
#include "runtime/FileSource.h"
#include "runtime/Picture.h"
#include "runtime/WorkerPool.h"
#include "runtime/web/WebLoader.h"

namespace pugi {
class xml_document;
}

namespace runtime {

class Loaders {
public:
    // The picture, or null with the reason.
    using PictureDone = std::function<void(std::shared_ptr<Picture> picture, const std::string& error)>;
    // Decodes PNG bytes (anything else is refused) and calls `done` once at a later completion step.
    using PictureDecoder = std::function<void(std::shared_ptr<const std::string> bytes, PictureDone done)>;

    Loaders(CompletionQueue& queue, std::shared_ptr<FileSource> files) : _queue(queue), _files(std::move(files)) {}

    // `maxBytes` (0: the web loader's default) caps the file: a longer one loads as null, and a
    // web load stops at the cap.
    void loadBytes(const std::string& path, std::function<void(std::shared_ptr<const std::string>)> done,
                   std::size_t maxBytes = 0);
    void loadPicture(const std::string& path, std::function<void(std::shared_ptr<Picture>)> done);
    void loadXml(const std::string& path, std::function<void(std::shared_ptr<pugi::xml_document>)> done);

    // Decoding happens away from the game thread: on worker threads, all at once, unless a
    // platform supplies its own decoder (a browser decodes with its own).
    void decodePicture(std::shared_ptr<const std::string> bytes, PictureDone done);
    void setPictureDecoder(PictureDecoder decoder) { _decoder = std::move(decoder); }
    // Waits until every decode begun so far has posted its answer. Runs with a fixed frame step
    // call it before their completion step, so the frame a picture arrives in never depends on
    // the machine's speed.
    void awaitDecodes();

    void setFileSource(std::shared_ptr<FileSource> files) { _files = std::move(files); }
    const std::shared_ptr<FileSource>& fileSource() const { return _files; }
    void setWebLoader(std::shared_ptr<WebLoader> web) { _web = std::move(web); }

private:
    CompletionQueue& _queue;
    std::shared_ptr<FileSource> _files;
    std::shared_ptr<WebLoader> _web;
    PictureDecoder _decoder;
    std::mutex _decodingMutex;
    std::condition_variable _decoded;
    int _decoding = 0;  // decodes begun whose answers are not posted yet
    // Decodes finish in any order on the workers but are answered in the order they were asked
    // for, so a run's log and its frames do not depend on thread timing.
    void answerInOrder();
    std::uint64_t _nextAnswer = 0;
    [[maybe_unused]] std::uint64_t _nextTicket = 0;  // the browser build answers without tickets
    std::map<std::uint64_t, std::function<void()>> _answers;
    // Last: its end waits for running decodes while the queue they post to still exists.
    std::unique_ptr<WorkerPool> _workers;
};

}  // namespace runtime
