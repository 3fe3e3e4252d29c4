/*
 * Talks to the desktop's notification service through libdbus on a connection of its own. The
 * first kept page opens that connection, and a failed attempt is not repeated, so later pages then
 * do nothing. When the service shows actions, the id it returns for a notification is stored with
 * the page's file, and a later signal with that id leads back to the file. Poll has to be called
 * regularly, as signals are handled and ended openers reaped there. Built without D-Bus, the same
 * methods do nothing.
 */
#include "platform/sdl/desktop_notices.h"

#ifdef PAYCALC_HAVE_DBUS
#include <dbus/dbus.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;
#endif

#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace paycalc {

#ifdef PAYCALC_HAVE_DBUS

namespace {

constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* Path = "/org/freedesktop/Notifications";
constexpr int CallTimeoutMs = 1000;

// The session bus's address: the one the session gives, else the usual socket in
// the user's runtime folder. Never an address that would start a bus of its own.
std::string SessionBusAddress() {
  if (const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS"); given && *given) return given;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  // With XDG_RUNTIME_DIR=/run/user/1000 the socket looked for is /run/user/1000/bus. When it is
  // absent or no socket, the empty address makes PageKept skip Open.
  if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  return "unix:path=" + socket;
}

}  // namespace

// Notify and Poll need a live connection: PageKept keeps a Bus only after its Open returned true.
struct DesktopNotices::Bus {
  DBusConnection* connection = nullptr;
  bool actions = false;                        // the service shows actions
  // Filled only when actions is true; an entry stays until its notification is closed.
  std::map<std::uint32_t, std::string> shown;  // notification id -> its file
  std::vector<pid_t> openers;                  // started, not yet reaped

  ~Bus() {
    if (!connection) return;
    // libdbus wants a private connection closed before its last reference is dropped.
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }

  // A call to the service; its reply, or nullptr when it gave none in time.
  DBusMessage* Call(DBusMessage* message) {
    DBusError error;
    dbus_error_init(&error);
    // Blocks for at most CallTimeoutMs. An error answer from the service also gives nullptr, and
    // its text is dropped.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, message, CallTimeoutMs, &error);
    // The message is released here, so a caller must not use it after Call; the reply is the
    // caller's to release.
    dbus_message_unref(message);
    dbus_error_free(&error);
    return reply;
  }

  bool Open(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    connection = dbus_connection_open_private(address.c_str(), &error);
    // The bus passes on no calls before the connection is registered. After a failure connection
    // goes back to nullptr, so that the destructor does not close it a second time.
    if (connection && !dbus_bus_register(connection, &error)) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
      connection = nullptr;
    }
    dbus_error_free(&error);
    if (!connection) return false;
    // With this flag set libdbus ends the whole process when the bus goes away; losing the bus may
    // cost no more than the notifications.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // The service's capabilities also tell whether there is one at all (a bus may
    // start it on the first call).
    DBusMessage* reply = Call(dbus_message_new_method_call(Service, Path, Service, "GetCapabilities"));
    if (!reply) return false;
    DBusMessageIter args, list;
    if (dbus_message_iter_init(reply, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
      dbus_message_iter_recurse(&args, &list);
      while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING) {
        const char* capability = nullptr;
        dbus_message_iter_get_basic(&list, &capability);
        actions = actions || std::string(capability) == "actions";
        dbus_message_iter_next(&list);
      }
    }
    dbus_message_unref(reply);
    // Signals sent to all listeners arrive only with a match rule. Without an error argument
    // libdbus sends the rule and does not wait for the answer.
    dbus_bus_add_match(connection, "type='signal',interface='org.freedesktop.Notifications'", nullptr);
    return true;
  }

  void Notify(const std::string& file) {
    DBusMessage* message = dbus_message_new_method_call(Service, Path, Service, "Notify");
    if (!message) return;
    const char* application = "paycalc";
    const std::uint32_t replaces = 0;
    const char* icon = "document-print";
    const char* summary = "Printed page kept";
    const std::string bodyText = "The page is kept as " + file;
    const char* body = bodyText.c_str();
    const std::int32_t expire = -1;
    DBusMessageIter args, list, hints;
    dbus_message_iter_init_append(message, &args);
    // The order and types of the appended values form the signature susssasa{sv}i that Notify
    // requires, so none may be moved or left out. A replaces of 0 makes a new notification, and an
    // expire of -1 leaves its duration to the service.
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &application);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &list);
    // The list holds pairs of key and label, here two actions both labelled Open. Without actions
    // the array is still sent, but empty.
    if (actions) {
      // "default" is what clicking the notification itself does.
      for (const char* text : {"default", "Open", "open", "Open"}) {
        dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &text);
      }
    }
    dbus_message_iter_close_container(&args, &list);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    dbus_message_iter_close_container(&args, &hints);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    DBusMessage* reply = Call(message);
    if (!reply) return;
    dbus_uint32_t id = 0;
    DBusError error;
    dbus_error_init(&error);
    // Without the id a later signal could not be traced to its file, so nothing is stored when the
    // reply does not hold one.
    if (dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID) && actions) shown[id] = file;
    dbus_error_free(&error);
    dbus_message_unref(reply);
  }

  // The file handed to the desktop's opener as one argument, never through a shell.
  void OpenFile(const std::string& file) {
    const char* argv[] = {"xdg-open", file.c_str(), nullptr};
    pid_t pid = 0;
    // The opener runs on its own and is not waited for here; its pid is kept so that Poll can reap
    // it.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
      openers.push_back(pid);
    }
  }

  void Poll() {
    for (auto it = openers.begin(); it != openers.end();) {
      // A result of 0 means the opener still runs. Otherwise it was reaped or cannot be waited
      // for, and erase gives the next element to look at.
      it = ::waitpid(*it, nullptr, WNOHANG) == 0 ? it + 1 : openers.erase(it);
    }
    // A timeout of 0 moves waiting data without blocking; the result is false once the connection
    // is lost.
    if (!dbus_connection_read_write(connection, 0)) return;
    while (DBusMessage* message = dbus_connection_pop_message(connection)) {
      dbus_uint32_t id = 0;
      const char* action = nullptr;
      DBusError error;
      dbus_error_init(&error);
      if (dbus_message_is_signal(message, Service, "ActionInvoked") &&
          dbus_message_get_args(message, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action, DBUS_TYPE_INVALID)) {
        // The match rule does not pick out this program's notifications, so an id not in shown is
        // passed over. The action's key is not looked at, as both open the file.
        const auto it = shown.find(id);
        if (it != shown.end()) OpenFile(it->second);
      } else if (dbus_message_is_signal(message, Service, "NotificationClosed") &&
                 dbus_message_get_args(message, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        shown.erase(id);
      }
      dbus_error_free(&error);
      dbus_message_unref(message);
    }
  }
};

// Defined here, where Bus is complete, because unique_ptr must be able to delete it.
DesktopNotices::DesktopNotices() = default;
DesktopNotices::~DesktopNotices() = default;

void DesktopNotices::PageKept(const std::string& file) {
  if (!tried_) {
    tried_ = true;
    const std::string address = SessionBusAddress();
    auto bus = std::make_unique<Bus>();
    // When Open fails, the local Bus is destroyed at the end of this block and closes what it had
    // opened.
    if (!address.empty() && bus->Open(address)) bus_ = std::move(bus);
  }
  if (bus_) bus_->Notify(file);
}

void DesktopNotices::Poll() {
  if (bus_) bus_->Poll();
}

#else  // built without D-Bus: no notifications

// Even empty, Bus must be a complete type for the destructor of bus_ to compile.
struct DesktopNotices::Bus {};
DesktopNotices::DesktopNotices() = default;
DesktopNotices::~DesktopNotices() = default;
void DesktopNotices::PageKept(const std::string&) {}
void DesktopNotices::Poll() {}

#endif

}  // namespace paycalc
