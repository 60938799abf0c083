// The more-games catalogue: loading, merging into the store, the seen marks and the notices.
#include "framework/extensions/HalcyardMoreGamesModule.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "framework/HalcyardGameFrameworkAddons.h"
#include "framework/HalcyardGameFrameworkAddonsEvents.h"
#include "framework/HalcyardTraceModule.h"
#include "framework/extensions/DownloadRules.h"
#include "runtime/web/WebAddress.h"
#include "framework/extensions/HalcyardNotificationModule.h"
#include "runtime/Embedded.h"

using Events = HalcyardGameFrameworkAddonsEvents;

// Keeps a catalogue of games as a map from id to record, in memory and in the framework's store.
// ini restores the stored map and calls update, which starts a load; onLoaded merges the answer
// over the old records, and finishLoad stores the result, raises the initialized event and posts
// the notices that waited. Each record carries the seen mark "active" and may carry notice marks,
// and mergeCatalogue takes both over from one load to the next. natificate posts at once when a
// catalogue is loaded, and otherwise leaves a flag for finishLoad.
struct HalcyardMoreGamesModule::PrivateClass {};

namespace {
HalcyardGameFrameworkAddons& facade() { return HalcyardGameFrameworkAddons::instance(); }

constexpr const char* kStoreKey = "games";
// Kept beside the catalogue's own fields: an unseen game already announced, and the newer
// version of this game last announced.
constexpr const char* kNotified = "notified";
constexpr const char* kNotifiedVersion = "notifiedVersion";

// Begins with one empty part, so "" gives one empty part and "1." gives "1" and an empty one;
// partNumber reads the empty ones as 0.
std::vector<std::string> parts(const std::string& version) {
    std::vector<std::string> out(1);
    for (char c : version) {
        if (c == '.') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// The part's number: 0 when empty, none when it is not digits.
std::optional<unsigned long long> partNumber(const std::string& part) {
    if (part.empty()) return 0;
    // Eighteen digits fit an unsigned long long, so the stoull below cannot go out of range and
    // throw; a longer part counts as no number.
    if (part.size() > 18) return std::nullopt;
    for (char c : part)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoull(part);
}

// A missing key or a value that is not a flag reads as false, so a record without "active" counts
// as unseen.
bool flagOf(const runtime::Map& m, const char* key) {
    auto it = m.find(key);
    return it != m.end() && it->second.flag().value_or(false);
}
}  // namespace

runtime::Map HalcyardMoreGamesModule::restoreCatalogue(const runtime::Map& stored) {
    runtime::Map out;
    // Every entry is outside input: one that does not restore, or is filed under another id, is
    // dropped alone.
    for (const auto& [id, value] : stored) {
        auto game = HalcyardGameStructure::restore(value);
        if (!game || game->id() != id) {
            traceSystem("HalcyardMoreGames::dropped a stored entry that does not read", runtime::WebAddress::printable(id));
            continue;
        }
        // The stored value itself is kept, not the restored structure, so the notice marks beside
        // the catalogue's fields survive.
        out[id] = value;
    }
    return out;
}

std::unique_ptr<HalcyardMoreGamesModule> HalcyardMoreGamesModule::create() { return std::make_unique<HalcyardMoreGamesModule>(PrivateClass{}); }

HalcyardMoreGamesModule::HalcyardMoreGamesModule(const PrivateClass&) {}

std::string HalcyardMoreGamesModule::xmlClass() {
    auto text = runtime::embeddedFile("framework/moregames.xml");
    return text ? std::string(*text) : std::string();
}

void HalcyardMoreGamesModule::ini() {
    const runtime::Value* stored = facade().getLocalStore(kStoreKey);
    if (!stored) {
        // On a first run the merge marks every listed game as seen, so the whole catalogue is not
        // announced as news.
        _bFirst = true;
    } else if (!stored->map()) {
        traceSystem("HalcyardMoreGames::the stored catalogue is not a record; this is taken for a first run");
        _bFirst = true;
    } else {
        _arrGames = restoreCatalogue(*stored->map());
    }
    update();
}

void HalcyardMoreGamesModule::update() {
    const double now = facade().host().milliseconds();
    // With the last load finished at 5000, a call at 6000 still returns and one at 6001 starts a
    // new load. Failed loads set the time too, so they are held back in the same way.
    if (_bLoading || (_nLastUpdateTime && now - *_nLastUpdateTime <= _nTimeInterval)) return;
    // While this is false natificate only leaves its flag, so notices are worked out from the
    // merged marks and not from the old ones.
    _bIinitialized = false;
    _bLoading = true;
    const unsigned load = ++_load;
    // The callbacks hold this weak pointer and test it before they touch the module, which may be
    // gone when the answer comes.
    std::weak_ptr<bool> alive = _alive;
    const std::string& address = facade().more_games_url();
    if (framework::isPlaceholderHost(address)) {
        traceSystem("HalcyardMoreGames::the edition's asset host is a placeholder; the catalogue is not downloaded");
        // A null document takes the same path as an unreadable answer, so the fallback is chosen
        // in onLoaded and finishLoad still runs.
        facade().delayNative([this, alive, load] {
            if (!alive.expired()) onLoaded(load, nullptr);
        });
        return;
    }
    facade().asynLoadXML(address, [this, alive, load](HalcyardGameFrameworkAddons::XmlPtr xml) {
        if (!alive.expired()) onLoaded(load, xml);
    }, framework::DownloadRules::catalogue());
}

void HalcyardMoreGamesModule::onLoaded(unsigned load, const std::shared_ptr<pugi::xml_document>& xml) {
    if (load != _load) return;
    auto root = xml ? xml->document_element() : pugi::xml_node();
    if (root && std::string(root.name()) == "games") {
        merge(root);
    } else {
        traceSystem("Error loading ", runtime::WebAddress::printable(facade().more_games_url()));
        // The built-in copy is merged only into an empty catalogue; over a filled one it would
        // drop the stored games it does not list, with their marks.
        if (_arrGames.empty()) {
            pugi::xml_document builtIn;
            const std::string text = xmlClass();
            if (builtIn.load_buffer(text.data(), text.size())) merge(builtIn.document_element());
        } else {
            // What the player has seen stays as it was; the next load may bring news.
            traceSystem("HalcyardMoreGames::the stored catalogue stays as it is");
        }
    }
    // Needed after a failure as well: otherwise _bLoading would stay set, update would refuse each
    // later load and waiting notices would never go out.
    finishLoad();
}

void HalcyardMoreGamesModule::merge(const pugi::xml_node& games) {
    _arrGames = mergeCatalogue(games, _arrGames, facade().os(), facade().host().epochMilliseconds(), _bFirst);
}

runtime::Map HalcyardMoreGamesModule::mergeCatalogue(const pugi::xml_node& games, const runtime::Map& stored,
                                                     const std::string& os, double now, bool first) {
    // The result is built from the listed games alone, so a stored game that is no longer listed
    // goes with its marks, and counts as new if it is listed again later.
    runtime::Map merged;
    std::uint32_t index = 0;
    for (auto game : games.children("game")) {
        if (!game.child(os.c_str())) continue;
        const std::string id = game.child("id").text().get();
        // The first of two entries with the same id wins. Dropped entries use up no index: of
        // three games with the second dropped, the others get 0 and 1.
        if (!framework::isGameId(id) || merged.count(id)) {
            traceSystem("HalcyardMoreGames::dropped a catalogue entry", runtime::WebAddress::printable(id));
            continue;
        }
        HalcyardGameStructure structure(game, index++);
        auto it = stored.find(id);
        const runtime::Map* old = it == stored.end() ? nullptr : it->second.map();
        // A known game keeps its mark and a new one takes `first`. With "a" stored as seen and "a"
        // and "b" listed on a later run, only "b" is unseen.
        structure.setActive(old ? flagOf(*old, "active") : first);
        runtime::Value object = structure.object();
        runtime::Map& m = *object.map();
        m["t"] = now;
        // The record is made afresh from the XML, so without this copy postNotices would announce
        // the same games and version again after each load.
        if (old) {
            for (const char* kept : {kNotified, kNotifiedVersion})
                if (auto it = old->find(kept); it != old->end()) m[kept] = it->second;
        }
        // m refers into object and must not be used after this move.
        merged[id] = std::move(object);
    }
    return merged;
}

void HalcyardMoreGamesModule::finishLoad() {
    store();
    _bIinitialized = true;
    _bLoading = false;
    _bFirst = false;
    _nLastUpdateTime = facade().host().milliseconds();
    // Raised after the flags and the time are set, so a listener that calls update meets the time
    // check and does not start another load.
    dispatchEventWith(Events::MODULE_MOREGAMES_INITIALIZED);
    if (_bNoticesWaiting) {
        _bNoticesWaiting = false;
        postNotices();
    }
}

void HalcyardMoreGamesModule::store() { facade().setLocalStore(kStoreKey, _arrGames); }

// The pointer leads into _arrGames and is good only until merge assigns a new map.
runtime::Map* HalcyardMoreGamesModule::entry(const std::string& id) {
    auto it = _arrGames.find(id);
    return it == _arrGames.end() ? nullptr : it->second.map();
}

std::vector<std::shared_ptr<HalcyardGameStructure>> HalcyardMoreGamesModule::games() const {
    std::vector<std::shared_ptr<HalcyardGameStructure>> out;
    for (const auto& [id, value] : _arrGames)
        if (auto g = HalcyardGameStructure::restore(value)) out.push_back(std::move(g));
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->index() > b->index(); });
    return out;
}

void HalcyardMoreGamesModule::clearNewGamesNotifications() {
    for (auto& [id, value] : _arrGames)
        if (auto* m = value.map()) (*m)["active"] = true;
    store();
}

unsigned HalcyardMoreGamesModule::isNewGamesNotification() const {
    unsigned n = 0;
    for (const auto& [id, value] : _arrGames)
        if (const auto* m = value.map(); m && !flagOf(*m, "active")) ++n;
    return n;
}

// Parts compare as numbers: "1.10" is newer than "1.9" because 10 > 9. In "1.x.2" against "1.5.3"
// the middle pair is skipped and 2 < 3 decides.
bool HalcyardMoreGamesModule::newerVersion(const std::string& mine, const std::string& listed) {
    const auto a = parts(mine), b = parts(listed);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const auto x = i < a.size() ? partNumber(a[i]) : std::optional<unsigned long long>(0);
        const auto y = i < b.size() ? partNumber(b[i]) : std::optional<unsigned long long>(0);
        if (!x || !y) continue;
        if (*x < *y) return true;
        if (*x > *y) return false;
    }
    return false;
}

bool HalcyardMoreGamesModule::isUpdateNotification() const {
    // The program's own entry is the one filed under its app name; without a name or an entry
    // there is no update to tell of.
    auto it = _arrGames.find(facade().app_name().value_or(""));
    if (it == _arrGames.end()) return false;
    auto own = HalcyardGameStructure::restore(it->second);
    return own && newerVersion(facade().app_version().value_or(""), own->version());
}

unsigned HalcyardMoreGamesModule::amount_notifications() const {
    return isNewGamesNotification() + (isUpdateNotification() ? 1 : 0);
}

void HalcyardMoreGamesModule::natificate() {
    if (_bIinitialized) postNotices();
    else _bNoticesWaiting = true;  // one posting for however many leaves during the load
}

void HalcyardMoreGamesModule::postNotices() {
    unsigned n = isNewGamesNotification();
    bool posted = false;
    bool news = false;
    for (auto& [id, value] : _arrGames)
        if (auto* m = value.map(); m && !flagOf(*m, "active") && !flagOf(*m, kNotified)) news = true;
    // The notice goes out only if some unseen game is unannounced, but its number counts all the
    // unseen ones: with two announced earlier and one just added it says 3.
    if (n > 0 && news) {
        facade().notifications().sendNotification(Events::NOTIFICATION_NEW_GAMES, n);
        // Marks each unseen game, so the next leave finds no news until a merge brings another id.
        for (auto& [id, value] : _arrGames)
            if (auto* m = value.map(); m && !flagOf(*m, "active")) (*m)[kNotified] = true;
        posted = true;
    }
    if (isUpdateNotification()) {
        // The version notice counts itself on top of the unseen games: two of those make it 3.
        n = n + 1;
        // isUpdateNotification found this game's own entry, and it restores.
        runtime::Map& own = *entry(facade().app_name().value_or(""));
        const std::string listed = HalcyardGameStructure::restore(own)->version();
        auto last = own.find(kNotifiedVersion);
        // The version text is compared, not a mere flag, so a later listed version is announced
        // again.
        const bool announced = last != own.end() && last->second.text() && *last->second.text() == listed;
        if (!announced) {
            facade().notifications().sendNotification(Events::NOTIFICATION_NEW_GAME_VERSION, n);
            own[kNotifiedVersion] = listed;
            posted = true;
        }
    }
    if (!posted) return;
    // The new marks must reach the store, or the same notices would be posted again after a
    // restart.
    store();
    dispatchEventWith(Events::NOTIFICATION);
}
