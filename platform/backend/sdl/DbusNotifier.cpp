// The freedesktop notification service's Notify call, its answer (the id that a later notice of
// the same tag replaces) and its ActionInvoked and NotificationClosed signals, through libdbus
// loaded with dlopen.
#include "backend/sdl/DbusNotifier.h"

#include <dbus/dbus.h>  // types and constants only; the functions are found at run time
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace backend {

// Shows notices on the desktop and reports what the user does with them, without ever waiting for
// the service's answer to a notice. connect finds the library and the bus and installs a message
// filter; post sends a notice or queues it behind an unanswered one of the same tag. poll drives
// the rest and has to be called regularly: it dispatches incoming signals to onEvent, collects
// answers and sends what was queued. The tag maps tie this together, since the id learned from one
// answer is what the next notice of that tag replaces and what a signal is matched against.
struct DbusNotifier::Api {
// The list is expanded twice, once into fields and once into lookups, so a function added here is
// both declared and loaded. It also becomes required: a single name that cannot be found leaves
// the program without a notifier.
#define VD_DBUS_FUNCTIONS(X)                                                                                  \
    X(dbus_error_init) X(dbus_error_free) X(dbus_error_is_set) X(dbus_connection_open_private)              \
    X(dbus_bus_register) X(dbus_connection_set_exit_on_disconnect) X(dbus_connection_close)                 \
    X(dbus_connection_unref) X(dbus_connection_read_write) X(dbus_connection_dispatch)                      \
    X(dbus_connection_send_with_reply) X(dbus_connection_flush) X(dbus_connection_add_filter)               \
    X(dbus_connection_remove_filter) X(dbus_connection_get_is_connected) X(dbus_bus_add_match)              \
    X(dbus_message_new_method_call) X(dbus_message_unref) X(dbus_message_get_type) X(dbus_message_is_signal) \
    X(dbus_message_get_error_name) X(dbus_message_iter_init) X(dbus_message_iter_init_append)               \
    X(dbus_message_iter_append_basic) X(dbus_message_iter_open_container)                                    \
    X(dbus_message_iter_close_container) X(dbus_message_iter_get_arg_type) X(dbus_message_iter_get_basic)    \
    X(dbus_message_iter_next) X(dbus_pending_call_get_completed) X(dbus_pending_call_steal_reply)           \
    X(dbus_pending_call_cancel) X(dbus_pending_call_unref)
// The field takes its type from the header's declaration, so calls through the table are checked
// like direct ones.
#define VD_DBUS_FIELD(name) decltype(&::name) name = nullptr;
    VD_DBUS_FUNCTIONS(VD_DBUS_FIELD)
#undef VD_DBUS_FIELD
};

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kReplyMs = 5000;

// Loaded once for the run and never unloaded; none when the machine has no libdbus.
const DbusNotifier::Api* loadApi(std::string& error) {
    static DbusNotifier::Api api;
    static bool tried = false, ok = false;
    static std::string why;
    // The first call does the work and later calls repeat its outcome, including the reason for a
    // failure.
    if (!tried) {
        tried = true;
        void* lib = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            why = std::string("no libdbus on this machine: ") + (e ? e : "");
        } else {
            ok = true;
// Once ok is false, further missing names leave the text alone, so the log names the first one.
#define VD_DBUS_FIND(name)                                                      \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(lib, #name));         \
    if (!api.name && ok) {                                                      \
        ok = false;                                                             \
        why = "libdbus lacks " #name;                                           \
    }
            VD_DBUS_FUNCTIONS(VD_DBUS_FIND)
#undef VD_DBUS_FIND
        }
    }
    error = why;
    return ok ? &api : nullptr;
}

// The session bus as the environment names it, or the user's bus socket; never an autolaunch.
std::string sessionBusAddress() {
    // An empty variable counts as unset, and the search goes on to the runtime directory.
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) {
        const std::string socket = std::string(dir) + "/bus";
        struct stat st {};
        // The path is used only if a socket is there now. With a runtime directory of
        // /run/user/1000 the result is unix:path=/run/user/1000/bus.
        if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket;
    }
    return {};
}

// libdbus refuses (and by default aborts on) text that is not UTF-8: bad bytes become "?".
std::string utf8(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the sequence: 0xE2 shifted right by 4 is 14, so three
        // bytes. A stray continuation byte such as 0x80 matches no case and gives 0.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text is bad, and so is a zero byte, which would end
        // the C string early.
        bool good = n > 0 && i + n <= s.size() && c != 0;
        for (std::size_t k = 1; good && k < n; ++k) good = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
        // 0xC0 and 0xC1 could only start overlong forms of ASCII characters.
        if (good && n == 2 && c < 0xC2) good = false;
        // After a bad byte the scan moves on by one, so the text behind it survives: 0xE2 followed
        // by "A" becomes "?A".
        if (good) out.append(s, i, n), i += n;
        else out += '?', ++i;
    }
    return out;
}

}  // namespace

std::shared_ptr<DbusNotifier> DbusNotifier::connect(runtime::ServiceLog log) {
    std::string error;
    const Api* api = loadApi(error);
    if (!api) {
        runtime::writeServiceLog(log, "DbusNotifier: " + error + "; no desktop notifications");
        return nullptr;
    }
    const std::string address = sessionBusAddress();
    if (address.empty()) {
        runtime::writeServiceLog(log, "DbusNotifier: no session bus; no desktop notifications");
        return nullptr;
    }
    DBusError e;
    api->dbus_error_init(&e);
    DBusConnection* c = api->dbus_connection_open_private(address.c_str(), &e);
    // A connection opened by address is not yet known to the bus and must register before it can
    // send calls. A private one also has to be closed before its last reference is dropped.
    if (c && !api->dbus_bus_register(c, &e)) {
        api->dbus_connection_close(c);
        api->dbus_connection_unref(c);
        c = nullptr;
    }
    if (!c) {
        runtime::writeServiceLog(log, std::string("DbusNotifier: the session bus refused the connection: ") +
                                          (api->dbus_error_is_set(&e) ? e.message : "no reason given"));
        api->dbus_error_free(&e);
        return nullptr;
    }
    // Losing the session bus must not make libdbus end the whole program.
    api->dbus_connection_set_exit_on_disconnect(c, FALSE);
    const std::string match = std::string("type='signal',interface='") + kInterface + "',path='" + kPath + "'";
    // Passing an error makes this call wait for the bus to answer, so a refusal is seen here.
    api->dbus_bus_add_match(c, match.c_str(), &e);
    if (api->dbus_error_is_set(&e)) {
        // Notices still go out; only the user's answers to them are not heard.
        runtime::writeServiceLog(log, std::string("DbusNotifier: no answers from notices: ") + e.message);
        api->dbus_error_free(&e);
    }
    // The constructor is private, which std::make_shared could not reach.
    auto notifier = std::shared_ptr<DbusNotifier>(new DbusNotifier(*api, c, std::move(log)));
    // The filter holds a plain pointer and does not keep the notifier alive. That works because
    // the notifier owns the connection and closes it in its destructor.
    api->dbus_connection_add_filter(
        c, [](DBusConnection* conn, DBusMessage* m, void* self) {
            return static_cast<DBusHandlerResult>(handleMessage(conn, m, self));
        },
        notifier.get(), nullptr);
    return notifier;
}

// The table is loadApi's static, so a reference to it holds for the run. The connection is owned
// from here on.
DbusNotifier::DbusNotifier(const Api& api, void* connection, runtime::ServiceLog log)
    : _api(api), _connection(connection), _log(std::move(log)) {}

DbusNotifier::~DbusNotifier() {
    // Calls still waiting are cancelled and their references dropped while the connection still
    // exists.
    for (auto& [tag, call] : _pending) {
        _api.dbus_pending_call_cancel(static_cast<DBusPendingCall*>(call));
        _api.dbus_pending_call_unref(static_cast<DBusPendingCall*>(call));
    }
    auto* c = static_cast<DBusConnection*>(_connection);
    _api.dbus_connection_close(c);
    _api.dbus_connection_unref(c);
}

void DbusNotifier::post(const Notice& notice) {
    // The id to replace is not known until the earlier call answers: the notice waits for it.
    if (_pending.count(notice.tag)) {
        // A newer notice overwrites the queued one. If A, B and C are posted under one tag before
        // A is answered, A and then C are sent and B never appears.
        _queued[notice.tag] = notice;
        return;
    }
    send(notice);
}

// Needs a tag with no call in _pending, since storing the new call would otherwise lose the old
// one's reference; post and poll both see to that. The arguments must follow the order of the
// Notify signature.
void DbusNotifier::send(const Notice& notice) {
    auto* c = static_cast<DBusConnection*>(_connection);
    DBusMessage* m = _api.dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (!m) return;
    DBusMessageIter args, array, entry, variant;
    _api.dbus_message_iter_init_append(m, &args);
    auto appendText = [&](DBusMessageIter* it, const std::string& text) {
        const std::string safe = utf8(text);
        // libdbus takes the address of the value, for text the address of the pointer, and copies
        // the characters, so the cleaned string may end with this scope.
        const char* p = safe.c_str();
        _api.dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
    };
    appendText(&args, "Vardemont");
    auto known = _ids.find(notice.tag);
    // Zero asks for a new notice; a known id makes the service replace that one.
    dbus_uint32_t replaces = known == _ids.end() ? 0 : known->second;
    _api.dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    appendText(&args, "");
    appendText(&args, notice.title);
    appendText(&args, notice.body);
    _api.dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &array);
    // Actions are a flat list of key and label pairs, and "default" is the key for activating the
    // notice itself.
    if (!notice.actionLabel.empty()) {
        appendText(&array, "default");
        appendText(&array, notice.actionLabel);
    }
    _api.dbus_message_iter_close_container(&args, &array);
    _api.dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &array);
    // A hint is a dictionary entry holding a key and a variant. Containers must be closed from the
    // inside out before the next hint is opened.
    auto hint = [&](const char* key, int type, const char* signature, const void* value) {
        _api.dbus_message_iter_open_container(&array, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        _api.dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        _api.dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
        _api.dbus_message_iter_append_basic(&variant, type, value);
        _api.dbus_message_iter_close_container(&entry, &variant);
        _api.dbus_message_iter_close_container(&array, &entry);
    };
    const unsigned char urgency = 1;
    hint("urgency", DBUS_TYPE_BYTE, "y", &urgency);
    // A D-Bus boolean is read as 32 bits, so a C++ bool would be too small here.
    const dbus_bool_t yes = TRUE;
    if (notice.persistent) hint("resident", DBUS_TYPE_BOOLEAN, "b", &yes);
    const char* sound = "message-new-instant";
    if (notice.playSound) hint("sound-name", DBUS_TYPE_STRING, "s", &sound);
    _api.dbus_message_iter_close_container(&args, &array);
    // Zero means the notice does not expire; -1 leaves the time to the service.
    const dbus_int32_t expires = notice.persistent ? 0 : -1;
    _api.dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expires);

    DBusPendingCall* call = nullptr;
    // The call can succeed and still give no pending call when the connection is gone, hence the
    // second test.
    if (!_api.dbus_connection_send_with_reply(c, m, &call, kReplyMs) || !call) {
        log("DbusNotifier: the notice could not be sent");
    } else {
        _pending[notice.tag] = call;
        _api.dbus_connection_flush(c);
    }
    // The connection keeps its own reference for as long as it needs the message.
    _api.dbus_message_unref(m);
}

void DbusNotifier::poll() {
    auto* c = static_cast<DBusConnection*>(_connection);
    if (!c) return;
    // A timeout of zero moves whatever is ready and returns at once, so poll does not hold up its
    // caller.
    _api.dbus_connection_read_write(c, 0);
    // Dispatching runs the filter, so onEvent is called from inside this loop.
    while (_api.dbus_connection_dispatch(c) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    // Answered tags are gathered first, because erasing and sending both change _pending, which
    // the loop is walking.
    std::vector<std::string> done;
    for (auto& [tag, p] : _pending) {
        auto* call = static_cast<DBusPendingCall*>(p);
        // A call that gets no answer within kReplyMs completes as well, with an error as its
        // reply.
        if (!_api.dbus_pending_call_get_completed(call)) continue;
        DBusMessage* reply = _api.dbus_pending_call_steal_reply(call);
        _api.dbus_pending_call_unref(call);
        done.push_back(tag);
        if (!reply) continue;
        DBusMessageIter it;
        if (_api.dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN && _api.dbus_message_iter_init(reply, &it) &&
            _api.dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_UINT32) {
            dbus_uint32_t id = 0;
            _api.dbus_message_iter_get_basic(&it, &id);
            // After an error the earlier id, if there was one, stays in place.
            _ids[tag] = id;
        } else {
            const char* name = _api.dbus_message_get_error_name(reply);
            log(std::string("DbusNotifier: the notification service answered ") + (name ? name : "no id"));
        }
        _api.dbus_message_unref(reply);
    }
    for (const auto& tag : done) {
        // The tag is freed before the queued notice is sent. That send then finds the id just
        // stored and replaces the notice on the screen.
        _pending.erase(tag);
        auto q = _queued.find(tag);
        if (q == _queued.end()) continue;
        Notice next = std::move(q->second);
        _queued.erase(q);
        send(next);
    }
}

// Signals are only observed: reporting them as not handled lets libdbus go on with its own
// processing.
unsigned DbusNotifier::handleMessage(void*, void* message, void* self) {
    static_cast<DbusNotifier*>(self)->onSignal(message);
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void DbusNotifier::onSignal(void* message) {
    auto* m = static_cast<DBusMessage*>(message);
    const bool action = _api.dbus_message_is_signal(m, kInterface, "ActionInvoked");
    const bool closed = !action && _api.dbus_message_is_signal(m, kInterface, "NotificationClosed");
    if (!action && !closed) return;
    DBusMessageIter it;
    if (!_api.dbus_message_iter_init(m, &it) || _api.dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_UINT32) return;
    dbus_uint32_t id = 0;
    _api.dbus_message_iter_get_basic(&it, &id);
    std::string detail;
    if (_api.dbus_message_iter_next(&it)) {
        // The second argument depends on the signal: ActionInvoked carries the action's key as
        // text, NotificationClosed a reason number, which is passed on as digits such as "2".
        const int type = _api.dbus_message_iter_get_arg_type(&it);
        if (type == DBUS_TYPE_STRING) {
            const char* s = nullptr;
            _api.dbus_message_iter_get_basic(&it, &s);
            detail = s ? s : "";
        } else if (type == DBUS_TYPE_UINT32) {
            dbus_uint32_t reason = 0;
            _api.dbus_message_iter_get_basic(&it, &reason);
            detail = std::to_string(reason);
        }
    }
    // Only the notices this program posted are its own.
    for (const auto& [tag, known] : _ids)
        if (known == id) {
            if (onEvent) onEvent({action ? Event::Kind::Action : Event::Kind::Closed, tag, detail});
            return;
        }
}

}  // namespace backend
