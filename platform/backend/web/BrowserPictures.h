// Pictures in the browser build: decoded by the browser's own decoder in a worker of the page
// (off the main thread), and the program's fetched files brought in before the game starts.
#pragma once

#include <functional>

#include "runtime/Application.h"
#include "runtime/Loaders.h"

namespace backend {

// A decoder for Loaders::setPictureDecoder; answers go through `queue`. Where the page has no
// workers or no offscreen canvas, the program's own decoder is used instead.
runtime::Loaders::PictureDecoder browserPictureDecoder(runtime::CompletionQueue& queue);

// Fetches the files that the build lists without their bytes (runtime::embeddedFilesToFetch)
// from beside the page, decodes the pictures among them, and calls `then` once all have come
// back (a file that is missing is logged and left out).
void fetchProgramFiles(runtime::Application& app, std::function<void()> then);

}  // namespace backend
