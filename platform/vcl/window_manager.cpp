#include "window_manager.h"

#include <QGuiApplication>
#include <QWindow>

#if KP_HAVE_XCB && QT_CONFIG(xcb)
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace kp {
namespace {
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // Atoms never change while the connection lives; the program has one.
  static std::map<std::string, xcb_atom_t> known;
  if (auto it = known.find(name); it != known.end()) return it->second;
  const auto cookie = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                       &std::free);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  if (atom != XCB_ATOM_NONE) known.emplace(name, atom);
  return atom;
}

std::vector<std::uint32_t> Property32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  const auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                        &std::free);
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

bool Supported(xcb_connection_t* c, xcb_atom_t feature) {
  for (std::uint32_t a : Property32(c, Root(c), Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
    if (a == feature) return true;
  return false;
}

// The window manager tells frames in device pixels; the program places windows in its own, where
// a part of a pixel counts as a whole one, so that a frame placed inside the desktop stays inside.
std::optional<QMargins> ReadExtents(xcb_connection_t* c, QWindow* window, xcb_atom_t extents) {
  const auto e = Property32(c, xcb_window_t(window->winId()), extents, XCB_ATOM_CARDINAL);
  if (e.size() != 4) return std::nullopt;
  const qreal ratio = window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1.0;
  const auto own = [&](std::uint32_t v) { return int(std::ceil(v / ratio - 1e-9)); };
  return QMargins(own(e[0]), own(e[2]), own(e[1]), own(e[3]));  // left, right, top, bottom on the wire
}

std::string Utf8Property(xcb_connection_t* c, xcb_window_t w, const char* property) {
  const auto cookie = xcb_get_property(c, 0, w, Atom(c, property), Atom(c, "UTF8_STRING"), 0, 256);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                        &std::free);
  if (!reply || reply->format != 8) return {};
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return {text, text + xcb_get_property_value_length(reply.get())};
}

// The name the running window manager gives itself, once it is known.
const std::string& WindowManagerName(xcb_connection_t* c) {
  static std::string name;
  if (name.empty()) {
    const auto check = Property32(c, Root(c), Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check.empty()) name = Utf8Property(c, check.front(), "_NET_WM_NAME");
  }
  return name;
}

// The Motif hints: which functions the frame offers and what it draws.
enum : std::uint32_t { kHintFunctions = 1, kHintDecorations = 2 };
enum : std::uint32_t { kFuncMove = 4, kFuncMinimize = 8, kFuncClose = 32 };
enum : std::uint32_t { kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32 };

struct KindHints {
  WindowKind kind;
  const char* type;  // the standard type of the kind
  std::uint32_t functions;
  std::uint32_t decorations;
  bool ownTaskbarEntry;
};
// Exactly the boxes each kind has: no maximise box anywhere, a minimise box on the screens only.
// clang-format off
constexpr std::array<KindHints, 5> kKinds{{
    {.kind = WindowKind::Screen, .type = "_NET_WM_WINDOW_TYPE_NORMAL",
     .functions = kFuncMove | kFuncMinimize | kFuncClose,
     .decorations = kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize, .ownTaskbarEntry = true},
    {.kind = WindowKind::ToolWindow, .type = "_NET_WM_WINDOW_TYPE_UTILITY", .functions = kFuncMove | kFuncClose,
     .decorations = kDecorBorder | kDecorTitle | kDecorMenu, .ownTaskbarEntry = false},
    {.kind = WindowKind::BareToolWindow, .type = "_NET_WM_WINDOW_TYPE_UTILITY", .functions = kFuncMove,
     .decorations = kDecorBorder | kDecorTitle, .ownTaskbarEntry = false},
    {.kind = WindowKind::Box, .type = "_NET_WM_WINDOW_TYPE_DIALOG", .functions = kFuncMove | kFuncClose,
     .decorations = kDecorBorder | kDecorTitle | kDecorMenu, .ownTaskbarEntry = false},
    {.kind = WindowKind::BareBox, .type = "_NET_WM_WINDOW_TYPE_DIALOG", .functions = 0, .decorations = 0,
     .ownTaskbarEntry = false},
}};
// clang-format on

// A window manager that knows the toolbar type draws such a window's caption bar without minimise
// and maximise boxes, and fluxbox without any box at all, whatever the Motif hints say; so a
// caption bar without buttons is told that type first. Openbox moreover lets no Motif hint take
// a box or an action away: it offers minimise, maximise and close on every normal, utility and
// dialog window, so it is told a toolbar first for every window that has no minimise box.
bool ToolbarFirst(xcb_connection_t* c, const KindHints& k) {
  if (WindowManagerName(c) == "Openbox") return !(k.functions & kFuncMinimize);
  return (k.decorations & kDecorTitle) && !(k.functions & kFuncClose);
}

bool g_extentsUnanswered = false;
}  // namespace

bool FramedByWindowManager() { return Connection() != nullptr; }

void DescribeWindow(QWindow* window, WindowKind kind) {
  xcb_connection_t* c = Connection();
  if (!c || !window) return;
  const auto hints = std::find_if(kKinds.begin(), kKinds.end(), [&](const KindHints& k) { return k.kind == kind; });
  if (hints == kKinds.end()) return;
  const xcb_window_t w = xcb_window_t(window->winId());
  std::vector<xcb_atom_t> types;
  if (ToolbarFirst(c, *hints)) types.push_back(Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"));
  types.push_back(Atom(c, hints->type));
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                      std::uint32_t(types.size()), types.data());
  const std::uint32_t motif[5] = {kHintFunctions | kHintDecorations, hints->functions, hints->decorations, 0, 0};
  const xcb_atom_t motifAtom = Atom(c, "_MOTIF_WM_HINTS");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motifAtom, motifAtom, 32, 5, motif);
  // The window manager drops a window's state when it is hidden, and the platform adds its own
  // states to those it finds when it shows the window again.
  if (!hints->ownTaskbarEntry) {
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t skip[2] = {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    std::vector<std::uint32_t> states = Property32(c, w, state, XCB_ATOM_ATOM);
    for (xcb_atom_t a : skip)
      if (std::find(states.begin(), states.end(), a) == states.end()) states.push_back(a);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32, std::uint32_t(states.size()),
                        states.data());
  }
  xcb_flush(c);
}

std::optional<QMargins> FrameExtents(QWindow* window, bool ask) {
  xcb_connection_t* c = Connection();
  if (!c || !window) return std::nullopt;
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  // A window that the window manager no longer frames may keep a zero frame.
  if (auto m = ReadExtents(c, window, extents); m && (!ask || !m->isNull())) return m;
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  if (!ask || g_extentsUnanswered || !Supported(c, request)) return std::nullopt;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = xcb_window_t(window->winId());
  message.type = request;
  xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  // The window manager answers by setting the property; a busy one may take a moment. One that
  // lists the request as supported and still does not answer (fluxbox) would make every first
  // showing wait: its silence is taken as the answer.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 500) {
    if (auto m = ReadExtents(c, window, extents); m && !m->isNull()) return m;
    QThread::msleep(2);
  }
  g_extentsUnanswered = true;
  return std::nullopt;
}

}  // namespace kp

#else

namespace kp {
bool FramedByWindowManager() { return false; }
void DescribeWindow(QWindow*, WindowKind) {}
std::optional<QMargins> FrameExtents(QWindow*, bool) { return std::nullopt; }
}  // namespace kp

#endif
