// Registry of locally kept achievements and their entries in the kit's own store
// (name + "_active", name + "_cntCur").
#pragma once

#include <map>
#include <memory>
#include <string>

#include "achievcore/achInfo.h"
#include "achievcore/achItem.h"

class Cookie;

class ach {
public:
    static inline std::map<std::string, achItem> db;
    static inline std::string cookieName;
    static inline std::shared_ptr<achInfo> achInfoMC;

    // Keeps the store name and panel, opens the kit's store, then loadAllAch().
    static void init(const std::string& cookieName, std::shared_ptr<achInfo> panel);
    static void addAchToDB(const std::string& name, const std::string& title, const std::string& desc,
                           int cntNeed = 0);
    static void loadAchFromCookie();
    // Nothing to load: the game registers no achievement of its own.
    static void loadAllAch() {}
    // Zeroes every registered item in memory and in the store (one flush, if a store is open).
    static void initAchCookie();
    // The save store: its clearing also zeroes the kit's items (initAchCookie).
    static void followStore(Cookie& store);
    // Unlocks an item; false for an active or unregistered one.
    static bool getAch(const std::string& name);
    // Sets an inactive item's count; unlocks it (count clamped) at cntNeed. False otherwise.
    static bool setAchCnt(const std::string& name, int count);
    static void incAchCnt(const std::string& name);

    // Back to an empty registry with no store (its part of the one reset).
    static void reset();

private:
    static void unlock(achItem& item);
    static inline std::shared_ptr<Cookie> _cookie;
};
