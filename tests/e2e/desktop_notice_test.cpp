// A page printed in the window is announced by the desktop's notification service:
// here a stand-in for it on a private session bus, which records what it is asked
// to show and then chooses the notification's action, as a click would.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "e2e/headless_pictures.h"
#include "e2e/program_run.h"
#include "e2e/x_session.h"

#ifdef PAYCALC_HAVE_DBUS
#include <dbus/dbus.h>
#include <sys/stat.h>
#endif

namespace paycalc::e2e {
namespace {

#ifdef PAYCALC_HAVE_DBUS

namespace fs = std::filesystem;
constexpr const char* Service = "org.freedesktop.Notifications";

bool HaveTools() { return CommandExists("Xvfb") && CommandExists("xdotool") && CommandExists("dbus-daemon"); }

// The notification service: answers GetCapabilities with actions, records each
// Notify's summary and body, gives it id 42 and then invokes its default action.
class StandInNotifications {
 public:
  explicit StandInNotifications(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_ && dbus_bus_register(connection_, &error) &&
        dbus_bus_request_name(connection_, Service, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      thread_ = std::thread([this] { Serve(); });
    }
    dbus_error_free(&error);
  }
  ~StandInNotifications() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (connection_) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  bool Ok() const { return thread_.joinable(); }
  std::vector<std::string> Shown() {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
  }

 private:
  void Serve() {
    while (!stop_) {
      dbus_connection_read_write(connection_, 100);
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        Answer(message);
        dbus_message_unref(message);
      }
    }
  }
  void Answer(DBusMessage* message) {
    if (dbus_message_is_method_call(message, Service, "GetCapabilities")) {
      DBusMessage* reply = dbus_message_new_method_return(message);
      DBusMessageIter args, list;
      dbus_message_iter_init_append(reply, &args);
      dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &list);
      for (const char* capability : {"actions", "body"}) {
        dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &capability);
      }
      dbus_message_iter_close_container(&args, &list);
      Send(reply);
    } else if (dbus_message_is_method_call(message, Service, "Notify")) {
      DBusMessageIter args;
      std::vector<std::string> texts;
      dbus_message_iter_init(message, &args);
      do {
        if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
          const char* text = nullptr;
          dbus_message_iter_get_basic(&args, &text);
          texts.emplace_back(text);
        }
      } while (dbus_message_iter_next(&args));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_.push_back(texts.size() >= 4 ? texts[2] + "\n" + texts[3] : "");
      }
      const dbus_uint32_t id = 42;
      DBusMessage* reply = dbus_message_new_method_return(message);
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
      Send(reply);
      DBusMessage* clicked = dbus_message_new_signal("/org/freedesktop/Notifications", Service, "ActionInvoked");
      const char* action = "default";
      dbus_message_append_args(clicked, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action, DBUS_TYPE_INVALID);
      Send(clicked);
    } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
      Send(dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "not here"));
    }
  }
  void Send(DBusMessage* message) {
    dbus_connection_send(connection_, message, nullptr);
    dbus_connection_flush(connection_);
    dbus_message_unref(message);
  }

  DBusConnection* connection_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> shown_;
};

// A session bus of the test's own, started in the X session (and ended with it).
std::string StartBus(XSession& x, const std::string& dir) {
  const std::string socket = dir + "/bus";
  // The bus's own words (such as a file limit it may not raise) go to a log of its
  // own, so that the session's error log holds only the program's.
  x.Start({"sh", "-c", "exec dbus-daemon --session --nofork --address=unix:path=\"$1\" 2>>\"$2\"", "sh", socket,
           dir + "/bus.log"},
          dir);
  for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return fs::exists(socket) ? "unix:path=" + socket : "";
}

// From start-up to a printed page, in the window.
std::vector<std::string> PrintingKeys() {
  std::vector<std::string> keys = {"Return", "k", "d", "y", "o", "w", "Return", "Return", "1", "1", "Return"};
  for (const char* answer : {"43050", "5600", "2", "1", "2", "1", "10000", "50000"}) {
    for (const char* c = answer; *c; ++c) keys.emplace_back(1, *c);
    keys.emplace_back("Return");
  }
  keys.insert(keys.end(), {"Return", "ctrl+p"});
  return keys;
}

// Runs the program with the bus (address "" for none), prints one page and waits
// until it is kept; gives the page's PDF path and the new part of the error log.
std::string PrintOnePage(XSession& x, const std::string& dir, const std::string& address, std::string& log) {
  const std::size_t earlier = ReadText(x.ErrorLog()).size();
  fs::create_directories(dir + "/bin");
  WriteText(dir + "/bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir + "/opened'\n");
  fs::permissions(dir + "/bin/xdg-open", fs::perms::owner_all);
  const std::string path = std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  const pid_t pid =
      x.Start({std::string(PAYCALC_APP_DIR) + "/paycalc_a", "--responsive", "--printer", "pdf:" + dir}, PAYCALC_APP_DIR,
              {"DBUS_SESSION_BUS_ADDRESS=" + address, "XDG_RUNTIME_DIR=" + dir, "PATH=" + dir + "/bin:" + path});
  const std::string window = x.FindWindow(WindowTitle);
  if (window.empty()) return {};
  x.Keys(window, {"space"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  x.Keys(window, PrintingKeys());
  const std::string page = dir + "/paycalc-page-001.pdf";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ReadText(x.ErrorLog()).substr(earlier).find("kept as") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the notification and its action
  x.Keys(window, {"Escape", "Escape"});
  EXPECT_EQ(XSession::Wait(pid, 20000), 0);
  log = ReadText(x.ErrorLog()).substr(earlier);
  return page;
}

TEST(DesktopNotice, NamesTheKeptPageAndItsActionOpensIt) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb, xdotool and dbus-daemon are needed";
  const std::string dir = FreshFolder("notice-service");
  XSession x;
  ASSERT_TRUE(x.Ok()) << "no virtual X server";
  const std::string address = StartBus(x, dir);
  ASSERT_FALSE(address.empty()) << "no session bus";
  StandInNotifications service(address);
  ASSERT_TRUE(service.Ok());
  std::string log;
  const std::string page = PrintOnePage(x, dir, address, log);
  ASSERT_FALSE(page.empty()) << log;
  const std::vector<std::string> shown = service.Shown();
  ASSERT_EQ(shown.size(), 1u) << log;
  EXPECT_EQ(shown[0], "Printed page kept\nThe page is kept as " + page);
  // The action opened the file, named as one argument.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(dir + "/opened") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(ReadText(dir + "/opened"), page + "\n");
}

// Without a notification service, or without a bus at all, the page is said as
// always and nothing else: no error from the bus.
TEST(DesktopNotice, NoServiceOrNoBusSaysNothingMore) {
  if (!HaveTools()) GTEST_SKIP() << "Xvfb, xdotool and dbus-daemon are needed";
  for (const bool withBus : {true, false}) {
    const std::string dir = FreshFolder(withBus ? "notice-no-service" : "notice-no-bus");
    XSession x;
    ASSERT_TRUE(x.Ok()) << "no virtual X server";
    const std::string address = withBus ? StartBus(x, dir) : "";
    std::string log;
    const std::string page = PrintOnePage(x, dir, address, log);
    EXPECT_EQ(log, "paycalc_a: printed page kept as " + page.substr(0, page.size() - 4) +
                       ".pdf (with .png and .prn beside it)\n")
        << withBus;
    EXPECT_FALSE(fs::exists(dir + "/opened"));
  }
}

#endif

}  // namespace
}  // namespace paycalc::e2e
