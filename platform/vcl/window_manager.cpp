#include "window_manager.h"

#include <QGuiApplication>
#include <QWindow>

#if KP_HAVE_XCB && QT_CONFIG(xcb)
#include <QElapsedTimer>
#include <algorithm>
#include <QThread>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <memory>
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

std::optional<QMargins> ReadExtents(xcb_connection_t* c, xcb_window_t w, xcb_atom_t extents) {
  const auto e = Property32(c, w, extents, XCB_ATOM_CARDINAL);
  if (e.size() != 4) return std::nullopt;
  return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));  // left, right, top, bottom on the wire
}

// The Motif hints: which functions the frame offers and what it draws.
enum : std::uint32_t { kHintFunctions = 1, kHintDecorations = 2 };
enum : std::uint32_t { kFuncMove = 4, kFuncClose = 32 };
enum : std::uint32_t { kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16 };

struct KindHints {
  WindowKind kind;
  std::array<const char*, 2> types;  // in order of preference
  std::uint32_t functions;
  std::uint32_t decorations;
};
// The toolbar type comes first because it is the one kind that every common window manager
// (openbox included) draws without minimise and maximise boxes; the next type tells the rest.
// The Motif hints take the close box away where the window manager honours them; openbox keeps
// a close box on every window with a caption bar.
constexpr std::array<KindHints, 3> kKinds{{
    {.kind = WindowKind::ToolWindow, .types = {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY"},
     .functions = kFuncMove | kFuncClose, .decorations = kDecorBorder | kDecorTitle | kDecorMenu},
    {.kind = WindowKind::BareToolWindow, .types = {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY"},
     .functions = kFuncMove, .decorations = kDecorBorder | kDecorTitle},
    {.kind = WindowKind::Box, .types = {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_DIALOG"},
     .functions = kFuncMove | kFuncClose, .decorations = kDecorBorder | kDecorTitle | kDecorMenu},
}};
}  // namespace

bool FramedByWindowManager() { return Connection() != nullptr; }

void DescribeWindow(QWindow* window, WindowKind kind) {
  xcb_connection_t* c = Connection();
  if (!c || !window) return;
  const auto hints = std::find_if(kKinds.begin(), kKinds.end(), [&](const KindHints& k) { return k.kind == kind; });
  if (hints == kKinds.end()) return;  // a screen: the platform's own description is right
  const xcb_window_t w = xcb_window_t(window->winId());
  std::vector<xcb_atom_t> types;
  for (const char* t : hints->types) types.push_back(Atom(c, t));
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, Atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                      std::uint32_t(types.size()), types.data());
  const std::uint32_t motif[5] = {kHintFunctions | kHintDecorations, hints->functions, hints->decorations, 0, 0};
  const xcb_atom_t motifAtom = Atom(c, "_MOTIF_WM_HINTS");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motifAtom, motifAtom, 32, 5, motif);
  xcb_flush(c);
}

std::optional<QMargins> FrameExtents(QWindow* window, bool ask) {
  xcb_connection_t* c = Connection();
  if (!c || !window) return std::nullopt;
  const xcb_window_t w = xcb_window_t(window->winId());
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  // A window that the window manager no longer frames may keep a zero frame.
  if (auto m = ReadExtents(c, w, extents); m && (!ask || !m->isNull())) return m;
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  if (!ask || !Supported(c, request)) return std::nullopt;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = w;
  message.type = request;
  xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
  // The window manager answers by setting the property; a busy one may take a moment.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 500) {
    if (auto m = ReadExtents(c, w, extents); m && !m->isNull()) return m;
    QThread::msleep(2);
  }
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
