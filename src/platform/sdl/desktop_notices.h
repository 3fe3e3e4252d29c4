// Desktop notifications of the window host: each page the printer keeps is
// announced through the desktop's notification service (org.freedesktop.Notifications
// on the session bus), naming its file, with an "Open" action where the service
// offers actions; choosing it opens the file with the desktop's opener (xdg-open).
// Without a session bus or a notification service nothing is shown and nothing is
// said: the title and standard error tell of the page anyway.
#pragma once

#include <memory>
#include <string>

namespace paycalc {

class DesktopNotices {
 public:
  DesktopNotices();
  ~DesktopNotices();
  DesktopNotices(const DesktopNotices&) = delete;
  DesktopNotices& operator=(const DesktopNotices&) = delete;

  // Announces the page kept as file. The bus is reached at the first page, so that a
  // slow or absent service never delays the start; each call waits at most a second.
  void PageKept(const std::string& file);
  // Looks, without waiting, for the service's answers (an action chosen, a
  // notification closed). Cheap when there is nothing.
  void Poll();

 private:
  struct Bus;
  std::unique_ptr<Bus> bus_;
  bool tried_ = false;
};

}  // namespace paycalc
