// dbus-daemon as a child of the test, and the recording service over libdbus.
#include "SessionBus.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace testing_support {

// Runs a private dbus-daemon as a child process and reads its address from a pipe, then plays the
// notification service on that bus from a thread of its own. The bus has to be started first,
// since its address is what the service connects to. After that the test thread and the service
// thread meet only in the mutex-guarded call and click lists and the atomic stop flag.
bool SessionBus::start(std::string& error) {
    int out[2];
    if (pipe(out) != 0) {
        error = "no pipe";
        return false;
    }
    _pid = fork();
    if (_pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        // With --nofork the daemon keeps the forked pid, so the destructor's signal and wait reach
        // the daemon itself. Descriptor 1 is the pipe by now, which is where --print-address=1
        // writes.
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
               static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    // While the parent held its own write end, a child that died would never show as end of file,
    // and the loop below would run its full 10 s.
    close(out[1]);
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The address may arrive in pieces, so it is complete only once its newline is there.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[512];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (line.find('\n') == std::string::npos) {
        error = "dbus-daemon did not start (is the dbus-daemon package installed?)";
        return false;
    }
    _address = line.substr(0, line.find('\n'));
    return true;
}

SessionBus::~SessionBus() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
}

bool RecordingNotifications::start(const std::string& address, std::string& error) {
    DBusError e;
    dbus_error_init(&e);
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &e);
    // The checks short-circuit: a name can be requested only on a connection that opened and
    // registered.
    if (!c || !dbus_bus_register(c, &e) ||
        dbus_bus_request_name(c, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &e) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        // A name owned by another connection is a normal reply, not a D-Bus error, so e may be
        // unset here.
        error = dbus_error_is_set(&e) ? e.message : "the name is taken";
        dbus_error_free(&e);
        return false;
    }
    // With this flag set, libdbus would end the whole test process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    _connection = c;
    _thread = std::thread([this] { run(); });
    return true;
}

RecordingNotifications::~RecordingNotifications() {
    _stop = true;
    // The thread uses the connection until run() returns, so the join must come before the close.
    // A private connection must also be closed before its last unref.
    if (_thread.joinable()) _thread.join();
    if (_connection) {
        dbus_connection_close(static_cast<DBusConnection*>(_connection));
        dbus_connection_unref(static_cast<DBusConnection*>(_connection));
    }
}

std::vector<RecordingNotifications::Call> RecordingNotifications::calls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _calls;
}

void RecordingNotifications::click(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    _clicks.push_back(id);
}

namespace {
// Steps past the argument whatever its type, so successive calls stay aligned with the message; a
// non-string reads as empty.
std::string text(DBusMessageIter* it) {
    const char* s = nullptr;
    if (dbus_message_iter_get_arg_type(it) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(it, &s);
    dbus_message_iter_next(it);
    return s ? s : "";
}
// Takes signed values as well: an expiry of -1 is read as 4294967295 and becomes -1 again in the
// caller's cast to int.
dbus_uint32_t number(DBusMessageIter* it) {
    dbus_uint32_t v = 0;
    if (dbus_message_iter_get_arg_type(it) == DBUS_TYPE_UINT32 || dbus_message_iter_get_arg_type(it) == DBUS_TYPE_INT32)
        dbus_message_iter_get_basic(it, &v);
    dbus_message_iter_next(it);
    return v;
}
}  // namespace

void RecordingNotifications::run() {
    auto* c = static_cast<DBusConnection*>(_connection);
    while (!_stop) {
        // Waits at most 20 ms for traffic, which also bounds how long a queued click or the stop
        // flag goes unnoticed on an idle bus.
        dbus_connection_read_write(c, 20);
        std::vector<unsigned> clicks;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Swapping empties the shared list in one step, so no lock is held while the signals
            // are sent.
            clicks.swap(_clicks);
        }
        for (unsigned id : clicks) {
            DBusMessage* s = dbus_message_new_signal("/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                                     "ActionInvoked");
            const char* key = "default";
            dbus_message_append_args(s, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
            dbus_connection_send(c, s, nullptr);
            dbus_message_unref(s);
        }
        while (DBusMessage* m = dbus_connection_pop_message(c)) {
            if (dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) {
                Call call;
                DBusMessageIter it, sub;
                dbus_message_iter_init(m, &it);
                call.app = text(&it);
                call.replaces = number(&it);
                // The icon argument is read only to step over it.
                text(&it);
                call.summary = text(&it);
                call.body = text(&it);
                dbus_message_iter_recurse(&it, &sub);
                while (dbus_message_iter_get_arg_type(&sub) == DBUS_TYPE_STRING) call.actions.push_back(text(&sub));
                // Recursing leaves the outer iterator on the array, so it has to be moved on
                // separately.
                dbus_message_iter_next(&it);
                dbus_message_iter_recurse(&it, &sub);
                while (dbus_message_iter_get_arg_type(&sub) == DBUS_TYPE_DICT_ENTRY) {
                    DBusMessageIter entry;
                    dbus_message_iter_recurse(&sub, &entry);
                    // Only the hint's key is kept; its variant value is ignored.
                    call.hints.push_back(text(&entry));
                    dbus_message_iter_next(&sub);
                }
                dbus_message_iter_next(&it);
                call.expires = static_cast<int>(number(&it));
                {
                    std::lock_guard<std::mutex> lock(_mutex);
                    // A replacement keeps the id it names, others count up from 1: calls replacing
                    // 0, 0 and 1 get ids 1, 2 and 1.
                    call.id = call.replaces ? call.replaces : ++_next;
                    // Recorded before the reply goes out, so a sender that has its id can already
                    // be found in calls().
                    _calls.push_back(call);
                }
                DBusMessage* reply = dbus_message_new_method_return(m);
                dbus_uint32_t id = call.id;
                dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                dbus_connection_send(c, reply, nullptr);
                dbus_message_unref(reply);
            }
            dbus_message_unref(m);
        }
        dbus_connection_flush(c);
    }
}

}  // namespace testing_support
