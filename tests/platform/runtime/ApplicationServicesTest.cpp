// The platform services inside the frame loop: sounds join the class registry as the library
// loads, channels complete in a frame, web addresses go through the loaders.
#include <gtest/gtest.h>

#include "WaitFor.h"

#include <pugixml.hpp>


#include "backend/headless/HeadlessBackend.h"
#include "backend/headless/ScriptedWebLoader.h"
#include "platform/audio/AudioTestKit.h"
#include "platform/audio/SoundPackWriter.h"
#include "runtime/Application.h"
#include "runtime/audio/SoundChannel.h"

namespace {

// Runs an Application on the headless backend and checks that the results of its services arrive
// through runFrame(): sounds become classes of the registry, channels complete and loader
// callbacks are called. fixedStep() supplies the options: each frame moves the clock by 1/64 s, so
// a duration turns into a number of frames. A test starts the work first and then runs frames.
runtime::Application::Options fixedStep() {
    runtime::Application::Options o;
    o.fixedStep = 1.0 / 64;
    o.seed = 1;
    return o;
}

TEST(ApplicationServices, SoundLibraryClassesArePlayableFromTheRegistry) {
    auto files = std::make_shared<runtime::MemoryFileSource>();
    const auto ogg = audiotest::readFile("tests/platform/fixtures/tone_mono.ogg");
    const auto pack = audiotest::writePack({{"SoundSelect", ogg}});
    files->add("dep/snd/sound.pack", std::string(pack.begin(), pack.end()));
    auto options = fixedStep();
    options.files = files;
    runtime::Application app(std::make_unique<backend::HeadlessBackend>(), options);
    app.services().sounds->loadFile("dep/snd/sound.pack");
    EXPECT_FALSE(app.classes().create<runtime::Sound>("SoundSelect")) << "silent until the library has loaded";
    // Loading may take several frames, so frames run until the service reports that it is done.
    testing_support::runUntil([&] { app.runFrame(); }, [&] { return app.services().sounds->loaded(); });
    auto sound = app.classes().create<runtime::Sound>("SoundSelect");
    ASSERT_TRUE(sound);
    EXPECT_FALSE(app.classes().create<runtime::Sound>("SoundMissing"));

    // 250 ms twice on the headless clock of 1/64 s frames: done within 33 frames, not before 31.
    auto channel = sound->play(0, 2);
    ASSERT_TRUE(channel);
    // Stays -1 if the channel never completes, which fails the lower bound. Frames are counted
    // from the start of play, as loading has already used some; 0.5 s at 1/64 s makes 32.
    long completedAt = -1;
    const long started = app.frameCount();
    channel->complete.add([&] { completedAt = app.frameCount() - started; });
    for (int i = 0; i < 40; ++i) app.runFrame();
    EXPECT_GE(completedAt, 31);
    EXPECT_LE(completedAt, 33);
}

TEST(ApplicationServices, RemoteXmlAndPicturesLoadThroughTheWebLoader) {
    runtime::Application app(std::make_unique<backend::HeadlessBackend>(), fixedStep());
    // The scripted loader answers from prepared responses and remembers which addresses were asked
    // for.
    auto* web = dynamic_cast<backend::ScriptedWebLoader*>(app.services().web.get());
    ASSERT_TRUE(web);
    web->respond("https://assets.example/api/xml/mobile/games.xml?0.5", "<games><game><id>a</id></game></games>");
    std::shared_ptr<pugi::xml_document> catalogue;
    // A failed load calls back with null, so the flag is needed to tell that from no call at all.
    bool plainCalled = false;
    std::shared_ptr<pugi::xml_document> plain;
    std::shared_ptr<runtime::Picture> picture;
    bool pictureCalled = false;
    app.loaders().loadXml("https://assets.example/api/xml/mobile/games.xml?0.5",
                          [&](std::shared_ptr<pugi::xml_document> d) { catalogue = std::move(d); });
    app.loaders().loadXml("http://assets.example/api/xml/mobile/games.xml?0.5", [&](std::shared_ptr<pugi::xml_document> d) {
        plainCalled = true;
        plain = std::move(d);
    });
    app.loaders().loadPicture("https://assets.example/promo.png", [&](std::shared_ptr<runtime::Picture> p) {
        pictureCalled = true;
        picture = std::move(p);
    });
    // The answer is ready already, yet the callback waits for the next frame.
    EXPECT_FALSE(catalogue);
    app.runFrame();
    ASSERT_TRUE(catalogue);
    EXPECT_STREQ(catalogue->child("games").child("game").child_value("id"), "a");
    EXPECT_TRUE(plainCalled);
    EXPECT_FALSE(plain) << "plain http off this machine is refused";
    EXPECT_TRUE(pictureCalled);
    EXPECT_FALSE(picture);
    // The http address is missing from this list, so it was refused before any request. The
    // picture was requested, but no response was prepared for it, hence the null.
    EXPECT_EQ(web->requested(), (std::vector<std::string>{"https://assets.example/api/xml/mobile/games.xml?0.5",
                                                          "https://assets.example/promo.png"}));
}

}  // namespace
