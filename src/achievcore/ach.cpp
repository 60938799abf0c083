// Achievement registry over the kit's own store.
#include "achievcore/ach.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "save/Cookie.h"
#include "runtime/DebugLog.h"
#include "util/GameState.h"

namespace {
const GameState::Member joins{"ach", &ach::reset};
// A stored count is outside input: a finite number is cut to a whole one in int range,
// anything else reads as 0.
int storedCount(const std::string& key, const runtime::Value& v) {
    auto n = v.number();
    // A null value reads as 0 without a log line; the message below is kept for a value of the
    // wrong kind or a number that is not finite.
    if (!n && v.isNull()) return 0;
    if (!n || !std::isfinite(*n)) {
        runtime::debugLog("ach.loadAchFromCookie() " + key + " is not a count, read as 0");
        return 0;
    }
    // The clamp comes before the cast because casting a double outside int range is undefined: 3.9
    // gives 3, and 1e12 gives INT_MAX.
    return static_cast<int>(std::clamp(*n, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}
}  // namespace

void ach::init(const std::string& name, std::shared_ptr<achInfo> panel) {
    cookieName = name;
    achInfoMC = std::move(panel);
    _cookie = std::make_shared<Cookie>(name);
    loadAllAch();
}

void ach::addAchToDB(const std::string& name, const std::string& title, const std::string& desc, int cntNeed) {
    achItem item;
    item.name = name;
    item.title = title;
    item.desc = desc;
    item.cntNeed = cntNeed;
    // Registering a name again replaces its item, so its unlocked flag and count start afresh in
    // memory; the store is not read here.
    db[name] = item;
}

void ach::loadAchFromCookie() {
    for (auto& [name, item] : db) {
        runtime::Value a = _cookie ? _cookie->get(name + "_active") : runtime::Value();
        runtime::Value c = _cookie ? _cookie->get(name + "_cntCur") : runtime::Value();
        // Both kinds of value are understood, since unlock() writes true and initAchCookie()
        // writes 0. A value that is neither flag nor number counts as locked.
        item.active = a.flag().value_or(a.number().value_or(0) != 0);
        item.cntCur = storedCount(name + "_cntCur", c);
    }
}

void ach::initAchCookie() {
    for (auto& [name, item] : db) {
        if (_cookie) {
            _cookie->putNoFlush(name + "_active", 0);
            _cookie->putNoFlush(name + "_cntCur", 0);
        }
        item.active = false;
        item.cntCur = 0;
    }
    if (_cookie) _cookie->flushData();
}

// The callback captures nothing and looks up _cookie when it runs, so this may be called before
// init(); with no store open, only the items in memory are zeroed.
void ach::followStore(Cookie& store) { store.cleared.add([] { initAchCookie(); }); }

void ach::unlock(achItem& item) {
    item.active = true;
    if (achInfoMC) achInfoMC->showAch(item);
    if (_cookie) _cookie->put(item.name + "_active", true);
}

bool ach::getAch(const std::string& name) {
    auto it = db.find(name);
    if (it == db.end()) {
        runtime::debugLog("ach.getAch() unknown achievement " + name);
        return false;
    }
    if (it->second.active) return false;
    unlock(it->second);
    return true;
}

bool ach::setAchCnt(const std::string& name, int count) {
    auto it = db.find(name);
    if (it == db.end()) {
        runtime::debugLog("ach.setAchCnt() unknown achievement " + name);
        return false;
    }
    achItem& item = it->second;
    if (item.active) return false;
    item.cntCur = count;
    if (_cookie) _cookie->put(name + "_cntCur", count);
    // A count may jump past the target: with cntNeed 5, a count of 7 is brought back to 5 before
    // unlock() passes the item to the panel. With the default cntNeed of 0, any count from 0 up
    // unlocks.
    if (item.cntCur >= item.cntNeed) {
        item.cntCur = item.cntNeed;
        unlock(item);
        return true;
    }
    return false;
}

void ach::incAchCnt(const std::string& name) {
    auto it = db.find(name);
    if (it == db.end()) {
        runtime::debugLog("ach.incAchCnt() unknown achievement " + name);
        return;
    }
    // Going through setAchCnt() lets the last step unlock: 4 of 5 becomes 5 of 5. An active item
    // keeps its count.
    setAchCnt(name, it->second.cntCur + 1);
}

void ach::reset() {
    db.clear();
    cookieName.clear();
    achInfoMC.reset();
    _cookie.reset();
}
