#include "first_drawing.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef KELMORA_BENCH_DAMAGE
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {
using Clock = std::chrono::steady_clock;

struct Connection {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ~Connection() { xcb_disconnect(c); }
  bool Ok() const { return !xcb_connection_has_error(c); }
};

template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply* reply) {
  return {reply, &std::free};
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const auto reply =
      Owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The version must be asked before the server takes any other request of the extension.
bool HasDamage(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_damage_id);
  if (!extension || !extension->present) return false;
  return bool(Owned(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr)));
}

std::string Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  const auto reply = Owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
  if (!reply || reply->type != type) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     std::size_t(xcb_get_property_value_length(reply.get())));
}

struct Atoms {
  xcb_atom_t pid, name, utf8;
};

// The program's own window of that title: its process id and its name as the window manager reads them.
bool IsTheWindow(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window, pid_t pid, const std::string& title) {
  const std::string owner = Property(c, window, atoms.pid, XCB_ATOM_CARDINAL);
  std::uint32_t ownerPid = 0;
  if (owner.size() != sizeof ownerPid) return false;
  std::memcpy(&ownerPid, owner.data(), sizeof ownerPid);
  return pid_t(ownerPid) == pid && Property(c, window, atoms.name, atoms.utf8) == title;
}
}  // namespace

bool CanSeeDrawing() {
  Connection x;
  return x.Ok() && HasDamage(x.c);
}

namespace {
// The events that come in for `seconds`, read and dropped, so that the server never holds them.
void Drain(xcb_connection_t* c, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const int fd = xcb_get_file_descriptor(c);
  while (!xcb_connection_has_error(c)) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) std::free(event);
    const double left = std::chrono::duration<double>(end - Clock::now()).count();
    if (left <= 0) return;
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, int(left * 1000) + 1);
  }
}

// The user + system time of a running process and all its threads, from /proc.
std::optional<double> RunningCpuSeconds(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return std::nullopt;
  char text[1024];
  const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  text[n] = 0;
  // The fields after the name, which is in parentheses and may hold anything: the state is the
  // third field, user and system time the fourteenth and fifteenth.
  const char* after = std::strrchr(text, ')');
  unsigned long long user = 0, system = 0;
  if (!after || std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
    return std::nullopt;
  return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// Starts the program, waits for the first drawing into its window of that title, then runs
// `whileShown` with the program still running, then ends it.
DrawingRun Watch(const std::vector<std::string>& argv, const ProcessOptions& options, const std::string& title,
                 double timeoutSeconds, const std::function<bool(xcb_connection_t*, pid_t)>& whileShown) {
  DrawingRun run;
  Connection x;
  if (!x.Ok() || !HasDamage(x.c)) return run;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
  const std::uint8_t damageEvent = xcb_get_extension_data(x.c, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
  const Atoms atoms{Atom(x.c, "_NET_WM_PID"), Atom(x.c, "_NET_WM_NAME"), Atom(x.c, "UTF8_STRING")};
  // Every top-level window is announced as it is created and watched for drawing from then on;
  // the window manager frames and maps it before anything can be drawn into it.
  const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x.c, screen->root, XCB_CW_EVENT_MASK, &events);
  Owned(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));  // the server has it

  const auto start = Clock::now();
  const pid_t pid = SpawnChild(argv, options);
  if (pid < 0) return run;
  const int fd = xcb_get_file_descriptor(x.c);
  bool seen = false, exited = false;
  while (!seen) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x.c)) {
      const std::uint8_t type = event->response_type & 0x7F;
      if (type == XCB_CREATE_NOTIFY) {
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        xcb_damage_create(x.c, xcb_generate_id(x.c), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(x.c);
      } else if (type == damageEvent && !seen) {
        const auto at = Clock::now();
        const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        if (IsTheWindow(x.c, atoms, damage->drawable, pid, title)) {
          run.seconds = std::chrono::duration<double>(at - start).count();
          seen = true;
        }
      }
      std::free(event);
    }
    if (seen || xcb_connection_has_error(x.c)) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      exited = true;
      break;
    }
    const double left = timeoutSeconds - std::chrono::duration<double>(Clock::now() - start).count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, int(std::min(left, 0.1) * 1000) + 1);
  }
  if (seen && !exited && whileShown) seen = whileShown(x.c, pid);
  if (!exited) {
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) run.cpuSeconds = CpuSeconds(usage);
  }
  run.ok = seen;
  return run;
}
}  // namespace

DrawingRun TimeToFirstDrawing(const std::vector<std::string>& argv, const ProcessOptions& options,
                              const std::string& title, double timeoutSeconds) {
  return Watch(argv, options, title, timeoutSeconds, {});
}

std::optional<double> IdleShare(const std::vector<std::string>& argv, const ProcessOptions& options,
                                const std::string& title, double settleSeconds, double spanSeconds) {
  std::optional<double> share;
  const DrawingRun run = Watch(argv, options, title, 30, [&](xcb_connection_t* c, pid_t pid) {
    Drain(c, settleSeconds);
    const auto from = RunningCpuSeconds(pid);
    const auto start = Clock::now();
    Drain(c, spanSeconds);
    const auto to = RunningCpuSeconds(pid);
    const double span = std::chrono::duration<double>(Clock::now() - start).count();
    if (from && to) share = (*to - *from) / span;
    return share.has_value();
  });
  return run.ok ? share : std::nullopt;
}

#else

bool CanSeeDrawing() { return false; }

DrawingRun TimeToFirstDrawing(const std::vector<std::string>&, const ProcessOptions&, const std::string&, double) {
  return {};
}

std::optional<double> IdleShare(const std::vector<std::string>&, const ProcessOptions&, const std::string&, double,
                                double) {
  return std::nullopt;
}

#endif
