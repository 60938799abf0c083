// The one reset of the whole game. Every game singleton, and every static that holds display
// objects or battle state, joins the registry, so that tests, the battle's teardown and a run
// of many battles (or many start-ups) in one process all return the game to its start.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class GameState {
public:
    using ResetFn = void (*)();

    // Adds a member (once per function; a second join keeps the first place).
    //
    // Order: members reset newest first, as statics are destroyed, so a singleton made later
    // (which may lean on one made earlier) goes before it. Singletons join when they are first
    // made; plain statics join when the program starts (a `Member` in their own source file),
    // so they are the oldest and reset last, after every singleton that may use them.
    static void join(const char* name, ResetFn reset);
    // The same, named after the type as the code spells it ("SOUND_MANAGER").
    static void join(const std::type_info& type, ResetFn reset);
    // Resets every member that has joined.
    static void resetAll();
    // Names of the members, in join order.
    static std::vector<std::string> members();

    // Joins when constructed: a namespace-scope `const GameState::Member` in the source file of
    // a static makes it a member from the program's start.
    struct Member {
        Member(const char* name, ResetFn reset) { join(name, reset); }
    };
};

// A game singleton: one instance made on first use, dropped by the one reset. T's constructor
// takes a Token, which only this template can make, so nothing else constructs a T:
//
//     class SaveGame : public GameSingleton<SaveGame> {
//     public:
//         explicit SaveGame(Token) {}
//     };
//
// A singleton that is also an event dispatcher (which has a Token of its own) spells it
// `GameSingleton::Token`.
template <class T>
class GameSingleton {
public:
    static T& instance() {
        auto& s = slot();
        if (!s) {
            s = std::make_unique<T>(Token{});
            GameState::join(typeid(T), &GameSingleton::reset);
        }
        return *s;
    }
    static bool exists() { return slot() != nullptr; }
    // The instance goes; the next instance() makes a fresh one.
    static void reset() { slot().reset(); }

protected:
    class Token {
        friend class GameSingleton<T>;
        Token() = default;
    };

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> s;
        return s;
    }
};
