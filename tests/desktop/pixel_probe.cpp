// Watches one pixel of the desktop as the pupil sees it, for the real-desktop tests: paints the
// bare desktop in a colour of its own, then reads the pixel at X, Y about every millisecond until
// it receives SIGTERM, and prints each colour it saw (rrggbb) with the number of readings, in
// the order first seen, then "last" and the colour of the last reading.
//   pixel_probe X Y DESKTOP_COLOUR
// It prints "ready" once the desktop is painted and the first reading is done.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {
volatile std::sig_atomic_t g_stop = 0;

std::uint32_t Pixel(xcb_connection_t* c, xcb_window_t root, int x, int y) {
  const auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, std::int16_t(x), std::int16_t(y), 1, 1, ~0u);
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(c, cookie, nullptr),
                                                                     &std::free);
  if (!reply || xcb_get_image_data_length(reply.get()) < 3) return ~0u;
  const std::uint8_t* d = xcb_get_image_data(reply.get());  // blue, green, red on a 24-bit screen
  return std::uint32_t(d[2]) << 16 | std::uint32_t(d[1]) << 8 | d[0];
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pixel_probe X Y DESKTOP_COLOUR\n");
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const std::uint32_t desktop = std::uint32_t(std::strtoul(argv[3], nullptr, 16));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "pixel_probe: no X server\n");
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t root = screen->root;
  // The desktop's own colour: what the server shows where no window covers it.
  const std::uint32_t background[] = {desktop};
  xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXEL, background);
  xcb_clear_area(c, 0, root, 0, 0, 0, 0);
  xcb_flush(c);
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  std::vector<std::pair<std::uint32_t, long>> seen;
  std::uint32_t p = 0;
  bool announced = false;
  while (!g_stop) {
    p = Pixel(c, root, x, y);
    auto it = seen.begin();
    while (it != seen.end() && it->first != p) ++it;
    if (it == seen.end())
      seen.emplace_back(p, 1);
    else
      ++it->second;
    if (!announced) {
      std::printf("ready\n");
      std::fflush(stdout);
      announced = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (const auto& [colour, count] : seen) std::printf("%06x %ld\n", colour, count);
  std::printf("last %06x\n", p);
  xcb_disconnect(c);
  return 0;
}
