// The desktop backend's event translation, fed with synthetic SDL events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "backend/sdl/SdlBackend.h"

using runtime::BackendEvent;
using K = runtime::BackendEvent::Kind;

namespace {

// Feeds hand-made events into SDL's process-wide queue and checks what a headless 200 by 100
// backend's pollEvents makes of them. The tests queue their whole script through the mouse, finger
// and window helpers and then poll once, so the length and order of the result show what was
// translated and what was dropped. The backend has to exist before anything is pushed, because
// SetUp creates it and then empties the queue.
class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = backend::SdlBackend::create(true, 200, 100, error);
        ASSERT_TRUE(backend) << error;
        // Creating a window can queue window events of its own, and the queue outlives a single
        // test. Polling into a throwaway vector keeps both out of the counts checked later.
        std::vector<BackendEvent> drain;
        backend->pollEvents(drain);
    }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events lay out their fields differently, so
        // the member filled in has to match the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1. In this window 0.5, 0.5
    // has to come out as 100, 50.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    std::vector<BackendEvent> poll() {
        std::vector<BackendEvent> out;
        backend->pollEvents(out);
        return out;
    }
    std::unique_ptr<backend::SdlBackend> backend;
};

}  // namespace

TEST_F(SdlEventsTest, MouseIsOneTouchAndTouchMadeMouseEventsAreIgnored) {
    // No button is down yet, so this motion is a Hover; the same kind of event after the press
    // becomes a PointerMove.
    mouse(SDL_MOUSEMOTION, 5, 6);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEMOTION, 12, 22);
    // SDL puts this id on mouse events it makes up from touches. Two of the six events carry it,
    // which leaves four.
    mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEMOTION, 50, 50, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONUP, 14, 24);
    auto ev = poll();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, K::Hover);
    EXPECT_EQ(ev[1].kind, K::PointerDown);
    EXPECT_EQ(ev[1].x, 10);
    EXPECT_EQ(ev[1].y, 20);
    EXPECT_EQ(ev[2].kind, K::PointerMove);
    EXPECT_EQ(ev[3].kind, K::PointerUp);
}

TEST_F(SdlEventsTest, TheFirstFingerDownIsThePointerUntilItLifts) {
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);  // a second finger is ignored
    finger(SDL_FINGERMOTION, 9, 0.2f, 0.2f);
    finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    // The lift of the ignored finger must not end the touch of finger 7. Three of the seven events
    // are dropped in all, and finger 9 counts again from its next press.
    finger(SDL_FINGERUP, 9, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 9, 1.0f, 1.0f);  // now another finger may take over
    auto ev = poll();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, K::PointerDown);
    EXPECT_FLOAT_EQ(ev[0].x, 100);
    EXPECT_FLOAT_EQ(ev[0].y, 50);
    EXPECT_EQ(ev[1].kind, K::PointerMove);
    EXPECT_FLOAT_EQ(ev[1].x, 50);
    EXPECT_EQ(ev[2].kind, K::PointerUp);
    EXPECT_EQ(ev[3].kind, K::PointerDown);
    EXPECT_FLOAT_EQ(ev[3].x, 200);
}

TEST_F(SdlEventsTest, WindowFocusAndMinimiseArePassedOn) {
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_MOVED);  // nothing the game hears of
    auto ev = poll();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, K::FocusLost);
    EXPECT_EQ(ev[1].kind, K::Minimized);
    EXPECT_EQ(ev[2].kind, K::Restored);
    EXPECT_EQ(ev[3].kind, K::FocusGained);
}
