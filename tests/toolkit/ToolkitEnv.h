// Shared set-up of the presentation toolkit tests: the game environment (the game at its start,
// memory stores, captured debug lines) with a headless game on it (the display framework on a
// recording renderer, the framework facade), small atlases in memory files loaded into the game
// atlas set, the built-in layout table and silent sounds found by class name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameEnv.h"
#include "HeadlessGame.h"
#include "gyrfal/TouchEvent.h"
#include "runtime/DebugLog.h"
#include "runtime/FileSource.h"
#include "runtime/LocalStore.h"

namespace runtime {
class SoundChannel;
}

class ToolkitTest : public testing_support::GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options before SetUp runs.
    bool loadAtlases = true;
    bool soundLibraryLoaded = true;
    // Files from the shipped assets folder instead of the small memory atlases.
    bool shippedAssets = false;

    void frames(int n);
    // Runs frames until the clock has passed `ms` more milliseconds.
    void runMs(double ms);
    // Runs frames until the clock reads at least `seconds`.
    void runUntil(double seconds);
    // A touch in that phase at a design-space point through the backend's pointer events.
    void pointer(runtime::BackendEvent::Kind kind, float x, float y);
    void tapDown(float x, float y) { pointer(runtime::BackendEvent::Kind::PointerDown, x, y); }
    // A silent sound of that class name, as the sound library offers them.
    void addSound(const std::string& className, double seconds = 5);
    // The sound library finishes loading (empty) at the next frames.
    void finishSoundLibrary();
    bool logHas(const std::string& part) const { return env->logged(part); }
    std::size_t logCount(const std::string& part) const { return static_cast<std::size_t>(env->loggedCount(part)); }
    void clearLog() { env->clearLog(); }
    const std::shared_ptr<gyrfal::Stage>& stage() const { return gyrfal->stage(); }

    // The SubTexture names of the memory atlases; atlas 2 also has a name of atlas 1's prefix.
    static std::vector<std::string> atlas1Names();

    std::unique_ptr<HeadlessGame> game;
    backend::HeadlessBackend* backend = nullptr;
    runtime::Application* app = nullptr;
    std::shared_ptr<gyrfal::Gyrfal> gyrfal;
    std::shared_ptr<runtime::MemoryFileSource> files;
};

// A PNG of w x h pixels of one colour.
std::string pngBytes(int w, int h, std::uint32_t argb);
