// The depositary manager's queue and progress, its look-ups, and the media and particle
// depositaries it registers.
#include "FrameworkFakes.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"
#include "gyrfal/DisplayObject.h"
#include "gyrfal/DisplayObjectContainer.h"

using Manager = HalcyardGameFrameworkDepositaryManager;
using Atlas = HalcyardGameFrameworkAbstractAtlasDepositary;
using Media = HalcyardGameFrameworkAbstractMediaDepositary;
using Particles = HalcyardGameFrameworkAbstractParticleDepositary;

namespace {

// The override tests compare against these values: 100 particles, and a start colour whose
// channels all differ, so that a change to the wrong one shows.
const char* kConfig =
    "<particleEmitterConfig><maxParticles value=\"100\"/><startColor red=\"1\" green=\"0.5\" blue=\"0.25\" alpha=\"1\"/>"
    "<duration value=\"-1\"/></particleEmitterConfig>";

class Magic : public Particles {
public:
    // Description and picture are both at hand in the program, so this depositary waits for no
    // file and can finish in the frame in which the queue makes it.
    Magic() : Particles("magic1", kConfig, [] { return framework::makePicture(4, 4); }) {}
};

class Sounds : public Media {
public:
    Sounds() : Media("depositary_media", std::string("dep/snd/sound.pak")) {}
};

class ManagerTest : public fakes::FrameworkTest {
protected:
    // The listeners go on before a test queues anything, so the first "progress 0" is caught too.
    void SetUp() override {
        FrameworkTest::SetUp();
        iniFacade();
        createContext();
        manager().addEventListener(Manager::DEPOSITARY_PROGRESS, [this](const runtime::Event& e) {
            // The cast throws unless the event carries exactly a double. `plainNumber` writes
            // whole values without decimals, which the expected strings such as "progress 0" rely
            // on.
            events.push_back("progress " + framework::plainNumber(std::any_cast<double>(e.data())));
        });
        manager().addEventListener(Manager::DEPOSITARY_READY,
                                   [this](const runtime::Event&) { events.push_back("ready"); });
    }
    Manager& manager() { return Manager::instance(); }
    std::vector<std::string> events;
};

TEST_F(ManagerTest, OneQueuedClassReportsZeroOneAndReadyInTheNextFrame) {
    manager().add<Magic>("ParticleMagic");
    EXPECT_EQ(manager().amount(), 1u);
    EXPECT_TRUE(events.empty());
    // Nothing is announced inside `add`; a single frame then runs the whole queue through to
    // "ready".
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 0", "progress 1", "ready"}));
    // Look-ups go by the name the depositary gives itself, "magic1", not by the name it was queued
    // under.
    auto system = manager().getParticle("magic1", nullptr, true);
    ASSERT_TRUE(system);
}

TEST_F(ManagerTest, AQueuedAtlasSetIsWaitedForAndAFailedOneLetsTheQueueGoOn) {
    // Only the full-size picture exists for this set, and neither file of the broken set does.
    host->files["app:/dep/xml/a.xml"] = fakes::atlasXml({"A1"});
    host->files["app:/dep/png/x2/a.png"] = fakes::pngBytes(20, 20, 0xffffffff);
    struct Good : Atlas {
        Good() : Atlas("good", {std::string("dep/xml/a.xml")}, {std::string("dep/png/@/a.png")}) {}
    };
    struct Broken : Atlas {
        Broken() : Atlas("broken", {std::string("dep/xml/none.xml")}, {std::string("dep/png/@/none.png")}) {}
    };
    // The broken set stands first, so the other two are reached only if its failure does not stop
    // the queue.
    manager().add<Broken>("Broken");
    manager().add<Good>("Good");
    manager().add<Magic>("ParticleMagic");
    EXPECT_EQ(manager().amount(), 3u);
    // The frames have to cover the broken set's second attempt at half size as well as the loading
    // of the good one.
    frames(30);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "ready");
    EXPECT_EQ(events.front(), "progress 0");
    // An empty depositary name searches through the registered sets, while a given name asks that
    // set.
    EXPECT_TRUE(manager().getTexture("", "A1"));
    EXPECT_TRUE(manager().getTexture("good", "A1"));
    EXPECT_FALSE(manager().getTexture("nowhere", "Z9"));
    EXPECT_TRUE(logged("Texture is not exist"));
    EXPECT_EQ(manager().getAtlasses("good").size(), 1u);
    // An unknown name gives an empty list, so callers can loop over the answer without a check.
    EXPECT_TRUE(manager().getAtlasses("unknown").empty());
}

TEST_F(ManagerTest, AnAddWhileWaitingJoinsTheQueueAndRestartsTheProgressCount) {
    host->files["app:/dep/xml/a.xml"] = fakes::atlasXml({"A1"});
    host->files["app:/dep/png/x2/a.png"] = fakes::pngBytes(20, 20, 0xffffffff);
    struct Slow : Atlas {
        Slow() : Atlas("slow", {std::string("dep/xml/a.xml")}, {std::string("dep/png/@/a.png")}) {}
    };
    manager().add<Slow>("Slow");
    // One frame takes the slow set out of the queue and starts its loading. That is why `amount`
    // is 1, not 2, after the next `add`: the set being waited for is no longer counted.
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 0"}));
    manager().add<Magic>("ParticleMagic");
    EXPECT_EQ(manager().amount(), 1u);
    frames(20);
    // The second zero is the restarted count. Had both classes been counted together, a value
    // between 0 and 1 would stand there.
    EXPECT_EQ(events, (std::vector<std::string>{"progress 0", "progress 0", "progress 1", "ready"}));
}

TEST_F(ManagerTest, UnknownParticleDepositaryAnswersNoneAndLogs) {
    EXPECT_FALSE(manager().getParticle("magic2"));
    EXPECT_TRUE(logged("getParticle('"));
}

TEST_F(ManagerTest, SelfDisposingParticleSystemTearsItselfDownOnComplete) {
    manager().add<Magic>("ParticleMagic");
    frames(1);
    auto parent = gyrfal::Sprite::create();
    // The third argument asks for the self-disposing kind. On completion it must leave its parent,
    // drop its listener and be disposed, all within the dispatch.
    auto system = manager().getParticle("magic1", nullptr, true);
    ASSERT_TRUE(system);
    parent->addChild(system);
    system->dispatchEventWith(gyrfal::events::Complete);
    EXPECT_TRUE(system->disposed());
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_FALSE(system->hasEventListener(gyrfal::events::Complete));

    // Without the flag the system stays in its parent and alive after completing, so whoever asked
    // for it has to dispose of it.
    auto plain = manager().getParticle("magic1");
    parent->addChild(plain);
    plain->dispatchEventWith(gyrfal::events::Complete);
    EXPECT_FALSE(plain->disposed());
    EXPECT_EQ(parent->numChildren(), 1);
}

TEST_F(ManagerTest, AParticleSystemOutlivesTheFacadeAndThePlatformWithoutKeepingThem) {
    // The depositary is made directly and not through the manager, so it is still there when the
    // game environment is taken down.
    Magic magic;
    // Variances above zero make each emitted particle need random numbers, which is what could tie
    // a system to the platform.
    auto system = magic.getParticle({{"speedVariance", 10}, {"particleLifespan", 2}, {"particleLifespanVariance", 1}});
    ASSERT_TRUE(system);
    // The weak pointer watches the host without holding it. All three resets are needed before the
    // check: it expires only when the last strong reference is gone, the fixture's own included.
    std::weak_ptr<fakes::FakeHost> platform = host;
    gyrfal.reset();
    testing_support::GameEnv::reset();
    host.reset();
    EXPECT_TRUE(platform.expired());
    // Emitting still draws its numbers safely.
    system->start();
    system->advanceTime(0.5);
    EXPECT_GT(system->numParticles(), 0);
}

TEST_F(ManagerTest, OverridesChangeOnlyTheirOwnCopyAndShareTheTexture) {
    Magic magic;
    // Values as a page or a saved record would write them: numbers, numeric text, flags.
    // Text reads as the configuration file's own attributes do.
    auto a = magic.getParticle({{"maxParticles", "7 "},
                                {"duration", 2.5},
                                {"noSuchElement", 1},
                                {"speed", "fast"},
                                {"angle", "inf"}});
    // Asked for after the overridden one and without overrides, so a change that leaked into the
    // shared configuration would show up here as 7 instead of 100.
    auto b = magic.getParticle();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->config().maxParticles, 7);
    EXPECT_FLOAT_EQ(a->config().duration, 2.5f);
    EXPECT_EQ(b->config().maxParticles, 100);
    EXPECT_EQ(magic.configuration()->maxParticles, 100);
    // The copies differ in settings but hold the same texture pointer, so another system costs no
    // further texture.
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_TRUE(logged("no particle setting noSuchElement"));
    EXPECT_TRUE(logged("no particle setting speed"));  // text that is no number changes nothing
    EXPECT_TRUE(logged("no particle setting angle"));  // nor does an endless one
    EXPECT_EQ(a->config().angle, b->config().angle);
}

TEST_F(ManagerTest, AnOverrideOfAColourSetsOnlyItsFirstAttribute) {
    Magic magic;
    // A colour element has four attributes and the override one number: red becomes 0.75 and green
    // keeps the 0.5 of the configuration.
    auto p = magic.getParticle({{"startColor", 0.75}});
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->config().startColor.r, 0.75f);
    EXPECT_FLOAT_EQ(p->config().startColor.g, 0.5f);
}

TEST_F(ManagerTest, MediaDepositaryCompletesAtOnceWithoutPathAndEmptyAfterAFailedLoad) {
    // With no path there is nothing to wait for, so this one is complete as soon as it is
    // constructed.
    Media nothing("none");
    EXPECT_TRUE(nothing.completed());

    // Set before the depositary is made, so that its load meets the refusal.
    library->libraryLoads = false;
    Sounds sounds;
    bool heard = false;
    sounds.addEventListener(Media::COMPLETE, [&](const runtime::Event&) { heard = true; });
    EXPECT_FALSE(sounds.completed());
    frames(2);
    // Completion is announced after a failed load too; otherwise a queue waiting for this event
    // would stand still. `loaded` is what tells the two outcomes apart.
    EXPECT_TRUE(heard);
    EXPECT_TRUE(sounds.completed());
    EXPECT_FALSE(sounds.loaded());
    EXPECT_TRUE(logged("did not load"));
    EXPECT_EQ(library->libraryRequests, (std::vector<std::string>{"app:/dep/snd/sound.pak"}));
}

TEST_F(ManagerTest, QueuedMediaIsWaitedForAndSoundsAreFoundByClassName) {
    // A sound is found by its class name, with the depositary named or, given an empty name, among
    // all of them.
    library->sounds = {"SoundClick"};
    manager().add<Sounds>("GameMediaDepositary");
    frames(5);
    EXPECT_EQ(events.back(), "ready");
    EXPECT_TRUE(manager().getMedia("depositary_media", "SoundClick"));
    EXPECT_FALSE(manager().getMedia("", "SoundNone"));
    EXPECT_TRUE(logged("Media is not exist"));
}

}  // namespace
