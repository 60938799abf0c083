// The depositary manager's queue and progress, its look-ups, and the media and particle
// depositaries it registers.
#include "FrameworkFakes.h"
#include "framework/depositary/HalcyardGameFrameworkDepositaryManager.h"

using Manager = HalcyardGameFrameworkDepositaryManager;
using Atlas = HalcyardGameFrameworkAbstractAtlasDepositary;
using Media = HalcyardGameFrameworkAbstractMediaDepositary;
using Particles = HalcyardGameFrameworkAbstractParticleDepositary;

namespace {

const char* kConfig =
    "<particleEmitterConfig><maxParticles value=\"100\"/><startColor red=\"1\" green=\"0.5\" blue=\"0.25\" alpha=\"1\"/>"
    "<duration value=\"-1\"/></particleEmitterConfig>";

class Magic : public Particles {
public:
    Magic() : Particles("magic1", kConfig, [] { return std::make_shared<framework::BitmapData>(4, 4); }) {}
};

class Sounds : public Media {
public:
    Sounds() : Media("depositary_media", std::string("dep/snd/sound.pak")) {}
};

class ManagerTest : public fakes::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        iniFacade();
        createContext();
        manager().addEventListener(Manager::DEPOSITARY_PROGRESS, [this](const runtime::Event& e) {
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
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 0", "progress 1", "ready"}));
    auto system = manager().getParticle("magic1", nullptr, true);
    ASSERT_TRUE(system);
}

TEST_F(ManagerTest, AQueuedAtlasSetIsWaitedForAndAFailedOneLetsTheQueueGoOn) {
    host->files["app:/dep/xml/a.xml"] = fakes::atlasXml({"A1"});
    host->files["app:/dep/png/x2/a.png"] = fakes::pngBytes(20, 20, 0xffffffff);
    struct Good : Atlas {
        Good() : Atlas("good", {std::string("dep/xml/a.xml")}, {std::string("dep/png/@/a.png")}) {}
    };
    struct Broken : Atlas {
        Broken() : Atlas("broken", {std::string("dep/xml/none.xml")}, {std::string("dep/png/@/none.png")}) {}
    };
    manager().add<Broken>("Broken");
    manager().add<Good>("Good");
    manager().add<Magic>("ParticleMagic");
    EXPECT_EQ(manager().amount(), 3u);
    frames(30);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "ready");
    EXPECT_EQ(events.front(), "progress 0");
    EXPECT_TRUE(manager().getTexture("", "A1"));
    EXPECT_TRUE(manager().getTexture("good", "A1"));
    EXPECT_FALSE(manager().getTexture("nowhere", "Z9"));
    EXPECT_TRUE(logged("Texture is not exist"));
    EXPECT_EQ(manager().getAtlasses("good").size(), 1u);
    EXPECT_TRUE(manager().getAtlasses("unknown").empty());
}

TEST_F(ManagerTest, AnAddWhileWaitingJoinsTheQueueAndRestartsTheProgressCount) {
    host->files["app:/dep/xml/a.xml"] = fakes::atlasXml({"A1"});
    host->files["app:/dep/png/x2/a.png"] = fakes::pngBytes(20, 20, 0xffffffff);
    struct Slow : Atlas {
        Slow() : Atlas("slow", {std::string("dep/xml/a.xml")}, {std::string("dep/png/@/a.png")}) {}
    };
    manager().add<Slow>("Slow");
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 0"}));
    manager().add<Magic>("ParticleMagic");
    EXPECT_EQ(manager().amount(), 1u);
    frames(20);
    EXPECT_EQ(events, (std::vector<std::string>{"progress 0", "progress 0", "progress 1", "ready"}));
}

TEST_F(ManagerTest, UnknownParticleDepositaryAnswersNoneAndLogs) {
    EXPECT_FALSE(manager().getParticle("magic2"));
    EXPECT_TRUE(logged("getParticle('"));
}

TEST_F(ManagerTest, SelfDisposingParticleSystemTearsItselfDownOnComplete) {
    manager().add<Magic>("ParticleMagic");
    frames(1);
    auto system = manager().getParticle("magic1", nullptr, true);
    ASSERT_TRUE(system);
    auto fake = std::static_pointer_cast<fakes::FakeParticles>(system);
    system->complete.dispatch();
    EXPECT_EQ(fake->steps, (std::vector<std::string>{"juggler", "clear", "parent", "dispose"}));
    system->complete.dispatch();
    EXPECT_EQ(fake->steps.size(), 4u);
    auto plain = manager().getParticle("magic1");
    plain->complete.dispatch();
    EXPECT_TRUE(std::static_pointer_cast<fakes::FakeParticles>(plain)->steps.empty());
}

TEST_F(ManagerTest, OverridesChangeOnlyTheFirstAttributeOfTheirOwnCopy) {
    Magic magic;
    std::string changed = magic.configWith({{"maxParticles", 7}, {"startColor", 0.75}, {"noSuchElement", 1}});
    EXPECT_NE(changed.find("<maxParticles value=\"7\""), std::string::npos) << changed;
    EXPECT_NE(changed.find("red=\"0.75\" green=\"0.5\""), std::string::npos) << changed;
    std::string untouched = magic.configWith(nullptr);
    EXPECT_NE(untouched.find("<maxParticles value=\"100\""), std::string::npos) << untouched;
    auto a = magic.getParticle({{"maxParticles", 3}});
    auto b = magic.getParticle();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(std::static_pointer_cast<fakes::FakeParticles>(a)->config.find("value=\"3\""), std::string::npos);
    EXPECT_NE(std::static_pointer_cast<fakes::FakeParticles>(b)->config.find("value=\"100\""), std::string::npos);
}

TEST_F(ManagerTest, MediaDepositaryCompletesAtOnceWithoutPathAndEmptyAfterAFailedLoad) {
    Media nothing("none");
    EXPECT_TRUE(nothing.completed());

    library->libraryLoads = false;
    Sounds sounds;
    bool heard = false;
    sounds.addEventListener(Media::COMPLETE, [&](const runtime::Event&) { heard = true; });
    EXPECT_FALSE(sounds.completed());
    frames(2);
    EXPECT_TRUE(heard);
    EXPECT_TRUE(sounds.completed());
    EXPECT_FALSE(sounds.loaded());
    EXPECT_TRUE(logged("did not load"));
    EXPECT_EQ(library->libraryRequests, (std::vector<std::string>{"app:/dep/snd/sound.pak"}));
}

TEST_F(ManagerTest, QueuedMediaIsWaitedForAndSoundsAreFoundByClassName) {
    library->sounds = {"SoundClick"};
    manager().add<Sounds>("GameMediaDepositary");
    frames(5);
    EXPECT_EQ(events.back(), "ready");
    EXPECT_TRUE(manager().getMedia("depositary_media", "SoundClick"));
    EXPECT_FALSE(manager().getMedia("", "SoundNone"));
    EXPECT_TRUE(logged("Media is not exist"));
}

}  // namespace
