// The scripted platform of the framework's tests.
#include "TestPictures.h"
#include "FrameworkFakes.h"

#include <algorithm>
#include <cctype>

#include <pugixml.hpp>

#include "framework/HalcyardTraceModule.h"
#include "ScriptedServices.h"
#include "runtime/Embedded.h"

namespace fakes {

// Gives the framework tests a platform that moves only when told to: loads and timers are queued
// and answered from frame(), never inside the call that asked. The fixture binds one host and
// library to the facade, then drives the host and the display framework in step through frames().
FakeHost::FakeHost() { RecordingTracker::bind(registry, analytics); }

void FakeHost::loadBytes(const std::string& address, BytesCallback done) {
    requested.push_back(address);
    auto it = files.find(address);
    // Stays null for an address not in `files`, which is how a failed load is reported; the
    // content is copied now, so later edits to `files` don't change this answer.
    Bytes bytes;
    if (it != files.end()) bytes = std::make_shared<const std::string>(it->second);
    _pending.push_back([done, bytes] { done(bytes); });
}

bool FakeHost::openUrl(const std::string& url) {
    opened.push_back(url);
    return !refuseUrls;
}

std::shared_ptr<runtime::LocalStore> FakeHost::openStore(const std::string& name) {
    // The same name gives the same store again, so data written before relaunch() is still there
    // after it.
    auto& s = stores[name];
    if (!s) s = std::make_shared<runtime::MemoryLocalStore>(name);
    return s;
}

void FakeHost::frame() {
    // Taken out first, so a timer set by a callback lands in the fresh list and waits for a later
    // frame, even with a delay of 0. With `ms` at 500, a timer due at 500 fires and one due at 501
    // is kept; the test advances `ms` itself.
    auto due = std::move(timers);
    timers.clear();
    for (auto& [at, fn] : due) {
        if (at <= ms) fn();
        else timers.push_back({at, fn});
    }
    // Loads requested by the timers above are answered in this same frame; those requested by a
    // load's own callback wait for the next.
    auto batch = std::move(_pending);
    _pending.clear();
    for (auto& fn : batch) fn();
    nativeFrame.dispatch();
    engine.step(1.0 / 60);
}

// `dx` and `dy` already include this object's own position, since the parent adds it: a kid with
// `px` 5 under a parent drawn at 10 gets 15. Scale, rotation and alpha are ignored.
void FakeObject::drawInto(runtime::Picture& target, double dx, double dy) const {
    if (!shown) return;
    if (color)
        for (int y = 0; y < static_cast<int>(inner.height); ++y)
            for (int x = 0; x < static_cast<int>(inner.width); ++x)
                framework::setPixel32(target, static_cast<int>(inner.x + x + dx), static_cast<int>(inner.y + y + dy), color);
    for (auto& kid : kids) kid->drawInto(target, dx + kid->px, dy + kid->py);
}

void FakeLibrary::loadSoundLibrary(const std::string& address, std::function<void(bool)> done) {
    libraryRequests.push_back(address);
    // Fixed at the request, so changing `libraryLoads` afterwards doesn't affect this answer.
    bool ok = libraryLoads;
    HalcyardGameFrameworkAddons::instance().delayNative([done, ok] { done(ok); });
}

namespace {
class FakeSound : public framework::MediaSound {
public:
    explicit FakeSound(std::string c) : _c(std::move(c)) {}
    std::string className() const override { return _c; }

private:
    std::string _c;
};
}  // namespace

framework::MediaSoundPtr FakeLibrary::createSound(const std::string& className) {
    return sounds.count(className) ? std::make_shared<FakeSound>(className) : nullptr;
}

bool FakePortal::sendTemporaryScore(const std::string& code, const std::string& title, double total) {
    // Recorded even when the call is set to fail.
    calls.push_back("sendTemporaryScore " + code + " " + title + " " + framework::plainNumber(total));
    return !fail;
}

std::string pngBytes(int w, int h, std::uint32_t argb) { return testing_support::solidPng(w, h, argb); }

std::string atlasXml(const std::vector<std::string>& names) {
    std::string xml = "<TextureAtlas imagePath=\"a.png\">";
    for (auto& n : names) xml += "<SubTexture name=\"" + n + "\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>";
    return xml + "</TextureAtlas>";
}

void FrameworkTest::SetUp() {
    GameTest::SetUp();
    host = std::make_shared<FakeHost>();
    library = std::make_shared<FakeLibrary>();
    gyrfal = std::make_shared<FakeGyrfal>();
    bind();
}

void FrameworkTest::bind() {
    HalcyardGameFrameworkAddons::bindHost(host, library);
    HalcyardTraceModule::instance().enableCategory("system");
}

void FrameworkTest::iniFacade(const std::string& scale) {
    auto descriptor = runtime::embeddedFile("app/Vardemont-app.xml");
    ASSERT_TRUE(descriptor);
    facade().ini("000000000", {}, {}, std::string(*descriptor), false, scale);
}

void FrameworkTest::createContext() {
    facade().setGyrfal(gyrfal);
    gyrfal->contextCreated.dispatch();
}

void FrameworkTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The host goes first, so loads and tweens have taken effect before the display
        // framework's frame.
        host->frame();
        gyrfal->frame();
    }
}

void FrameworkTest::relaunch() {
    testing_support::GameEnv::reset();
    bind();
}

}  // namespace fakes
