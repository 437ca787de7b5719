#include "codepages.h"

#include <QtGlobal>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace kp {
namespace {

// Upper halves of the tables; 0x00..0x7F is ASCII in all of them.
// Undefined Windows bytes in 0x80..0x9F keep their C1 value (Windows best fit),
// undefined bytes above are U+FFFD.

// A code page's upper half from its pieces, in byte order.
template <std::size_t... N>
constexpr std::array<char16_t, 128> UpperHalf(const std::array<char16_t, N>&... pieces) {
  static_assert((N + ...) == 128);
  std::array<char16_t, 128> half{};
  auto at = half.begin();
  ((at = std::copy(pieces.begin(), pieces.end(), at)), ...);
  return half;
}

// N code points in a row from `first`, where a code page follows Unicode's order.
template <std::size_t N>
constexpr std::array<char16_t, N> InARow(char16_t first) {
  std::array<char16_t, N> run{};
  for (std::size_t i = 0; i < N; ++i) run[i] = char16_t(first + i);
  return run;
}

// 437: bytes 0x80..0xAF, the box drawing, then 0xE0..0xFF
constexpr std::array<char16_t, 48> k437Letters = {{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
}};

// Box drawing and blocks at 0xB0..0xDF, alike in 437 and 866.
constexpr std::array<char16_t, 48> kBoxDrawing = {{
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
}};

constexpr std::array<char16_t, 32> k437Signs = {{
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
}};
constexpr auto kHigh437 = UpperHalf(k437Letters, kBoxDrawing, k437Signs);

// 850: bytes 0x80..0xFF
constexpr char16_t kHigh850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// 866: А..п, the box drawing of 437, р..я, then 0xF0..0xFF
constexpr std::array<char16_t, 16> k866Signs = {{
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
}};
constexpr auto kHigh866 = UpperHalf(InARow<48>(0x0410), kBoxDrawing, InARow<16>(0x0440), k866Signs);

// 1250: bytes 0x80..0xFF
constexpr char16_t kHigh1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// 1251: bytes 0x80..0xBF, then А..я
constexpr std::array<char16_t, 64> k1251Signs = {{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
}};
constexpr auto kHigh1251 = UpperHalf(k1251Signs, InARow<64>(0x0410));

// 1252: bytes 0x80..0x9F, then Latin-1
constexpr std::array<char16_t, 32> k1252Signs = {{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
}};
constexpr auto kHigh1252 = UpperHalf(k1252Signs, InARow<96>(0x00A0));

// 1253: bytes 0x80..0xFF
constexpr char16_t kHigh1253[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x008D, 0x008E, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F,  // 98
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0xFFFD, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,  // B8
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,  // C0
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,  // C8
    0x03A0, 0x03A1, 0xFFFD, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,  // D0
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,  // D8
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,  // E0
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,  // E8
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,  // F0
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xFFFD,  // F8
};

// 1254: Latin-1 but for bytes 0x80..0x9F and the Turkish letters at 0xD0..0xDF and 0xF0..0xFF
constexpr std::array<char16_t, 32> k1254Signs = {{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,  // 98
}};
constexpr std::array<char16_t, 16> k1254D0 = {{
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,  // D8
}};
constexpr std::array<char16_t, 16> k1254F0 = {{
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,  // F8
}};
constexpr auto kHigh1254 = UpperHalf(k1254Signs, InARow<48>(0x00A0), k1254D0, InARow<16>(0x00E0), k1254F0);

// 1257: bytes 0x80..0xFF
constexpr char16_t kHigh1257[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x00A8, 0x02C7, 0x00B8,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x00AF, 0x02DB, 0x009F,  // 98
    0x00A0, 0xFFFD, 0x00A2, 0x00A3, 0x00A4, 0xFFFD, 0x00A6, 0x00A7,  // A0
    0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,  // B8
    0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,  // C0
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,  // C8
    0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,  // D8
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,  // E0
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,  // E8
    0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,  // F8
};

// Symbol remaps the ASCII range too (Greek letters, maths). Glyphs Adobe's table puts in the
// private use area (parts of tall brackets, sans-serif ®©™) use their nearest standard character.
constexpr char16_t kSymbol[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,  // 00
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,  // 08
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,  // 10
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,  // 18
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,  // 20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,  // 40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,  // 48
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,  // 50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,  // 58
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,  // 60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,  // 68
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,  // 70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x007F,  // 78
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,  // 80
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,  // 88
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,  // 90
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,  // 98
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // A0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  // A8
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // B0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,  // B8
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // C0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,  // C8
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // D0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  // D8
    0x25CA, 0x27E8, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // E0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,  // E8
    0xFFFD, 0x27E9, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,  // F0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0xFFFD,  // F8
};

// Sorted (character, byte) pairs for one page, for encoding.
struct ReverseMap {
  std::array<std::pair<char16_t, unsigned char>, 256> entries{};
  int count = 0;

  int find(char16_t ch) const {
    const auto* begin = entries.data();
    const auto* end = begin + count;
    const auto* it = std::lower_bound(begin, end, ch, [](const auto& e, char16_t c) { return e.first < c; });
    return (it != end && it->first == ch) ? it->second : -1;
  }
};

ReverseMap BuildReverse(const char16_t* table, int firstByte, int size) {
  ReverseMap map;
  for (int i = 0; i < size; ++i) {
    const char16_t ch = table[i];
    if (ch == 0xFFFD) continue;
    map.entries[map.count++] = {ch, static_cast<unsigned char>(firstByte + i)};
  }
  // stable: where two bytes share a character the lower byte wins
  std::stable_sort(map.entries.begin(), map.entries.begin() + map.count,
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto last = std::unique(map.entries.begin(), map.entries.begin() + map.count,
                                [](const auto& a, const auto& b) { return a.first == b.first; });
  map.count = static_cast<int>(last - map.entries.begin());
  return map;
}

// East Asian pages pair a lead byte with a trail byte; glibc's iconv holds their tables.
struct ByteRange {
  unsigned char first;
  unsigned char last;
};
struct DoubleBytePage {
  int codePage;
  const char* iconvName;
  std::array<ByteRange, 3> leads;  // bytes that start a pair; unused ranges are empty
};
constexpr ByteRange kNoBytes{0xFF, 0x00};
// clang-format off
constexpr DoubleBytePage kDoubleBytePages[] = {
    {.codePage = 932, .iconvName = "CP932", .leads = {{{0x81, 0x9F}, {0xE0, 0xFC}, kNoBytes}}},  // Shift-JIS
    {.codePage = 936, .iconvName = "CP936", .leads = {{{0x81, 0xFE}, kNoBytes, kNoBytes}}},      // GBK
    {.codePage = 949, .iconvName = "CP949", .leads = {{{0x81, 0xFE}, kNoBytes, kNoBytes}}},      // Unified Hangul
    {.codePage = 950, .iconvName = "CP950", .leads = {{{0x81, 0xFE}, kNoBytes, kNoBytes}}},      // Big5
    {.codePage = 1361, .iconvName = "JOHAB", .leads = {{{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}}},
};
// clang-format on
static_assert(std::size(kDoubleBytePages) == 5);

const DoubleBytePage* FindDoubleBytePage(int codePage) {
  // the Mac pages of East Asia are read as the Windows pages that hold their characters
  static constexpr std::pair<int, int> kMacPages[] = {{10001, 932}, {10002, 950}, {10003, 949}, {10008, 936}};
  for (const auto& [mac, windows] : kMacPages) {
    if (codePage == mac) codePage = windows;
  }
  for (const auto& page : kDoubleBytePages) {
    if (page.codePage == codePage) return &page;
  }
  return nullptr;
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// One converter per page and direction, opened on first use; a handle serves one thread.
iconv_t Converter(const DoubleBytePage& page, bool decode) {
  static thread_local std::array<IconvHandle, 2 * std::size(kDoubleBytePages)> handles;
  auto& handle = handles[size_t(&page - kDoubleBytePages) * 2 + (decode ? 0 : 1)];
  if (!handle) {
    const iconv_t cd = decode ? iconv_open(kUtf16, page.iconvName) : iconv_open(page.iconvName, kUtf16);
    if (cd == iconv_t(-1)) return cd;
    handle.reset(cd);
  }
  const auto cd = static_cast<iconv_t>(handle.get());
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  return cd;
}

// Single-byte pages read from the system's iconv, as glibc holds them, once: one table a page.
struct IconvPage {
  int codePage;
  const char* iconvName;
};
constexpr IconvPage kIconvPages[] = {
    {874, "CP874"},        // Thai
    {1255, "CP1255"},      // Hebrew
    {1256, "CP1256"},      // Arabic
    {1258, "CP1258"},      // Vietnamese
    {10000, "MACINTOSH"},  // Mac Roman
    {10007, "MAC-CYRILLIC"}, {10029, "MAC-CENTRALEUROPE"},
};

struct BuiltPage {
  bool ok = false;
  std::array<char16_t, 128> high{};
  ReverseMap reverse;
};

// Each byte on its own, so that no byte waits for one that may follow; bytes iconv leaves
// undefined follow the rule of the pages above.
BuiltPage BuildPage(const IconvPage& page) {
  BuiltPage built;
  const iconv_t cd = iconv_open(kUtf16, page.iconvName);
  if (cd == iconv_t(-1)) return built;
  for (int b = 0x80; b <= 0xFF; ++b) {
    char byte = char(b);
    char* in = &byte;
    size_t inLeft = 1;
    char16_t units[4] = {};
    char* out = reinterpret_cast<char*>(units);
    size_t outLeft = sizeof units;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool read = iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1) &&
                      iconv(cd, nullptr, nullptr, &out, &outLeft) != size_t(-1);
    const size_t count = (sizeof units - outLeft) / sizeof(char16_t);
    const bool one = read && count == 1 && !QChar::isSurrogate(units[0]);
    built.high[size_t(b - 0x80)] = one ? units[0] : b < 0xA0 ? char16_t(b) : char16_t(QChar::ReplacementCharacter);
  }
  iconv_close(cd);
  built.reverse = BuildReverse(built.high.data(), 0x80, 128);
  built.ok = true;
  return built;
}

const BuiltPage* FindIconvPage(int codePage) {
  static const auto pages = [] {
    std::array<BuiltPage, std::size(kIconvPages)> built;
    for (size_t i = 0; i < built.size(); ++i) built[i] = BuildPage(kIconvPages[i]);
    return built;
  }();
  for (size_t i = 0; i < std::size(kIconvPages); ++i) {
    if (kIconvPages[i].codePage == codePage) return pages[i].ok ? &pages[i] : nullptr;
  }
  return nullptr;
}

// A byte that starts no character, or a lead byte without its trail, becomes U+FFFD and
// the bytes after it are read afresh: a broken pair never takes the next character along.
QString DecodeDoubleByte(const DoubleBytePage& page, QByteArrayView bytes) {
  const iconv_t cd = Converter(page, true);
  if (cd == iconv_t(-1)) return QString(bytes.size(), QChar(QChar::ReplacementCharacter));
  QString out(bytes.size() * 2, Qt::Uninitialized);  // room to spare: a byte gives at most one
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = size_t(bytes.size());
  char* dst = reinterpret_cast<char*>(out.data());
  size_t dstLeft = size_t(out.size()) * sizeof(QChar);
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != size_t(-1)) break;
    if (errno == E2BIG || dstLeft < sizeof(QChar))
      break;  // cannot happen with the size above; stop rather than overrun
    const char16_t replacement = QChar::ReplacementCharacter;
    std::memcpy(dst, &replacement, sizeof replacement);
    dst += sizeof replacement;
    dstLeft -= sizeof replacement;
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(qsizetype((dst - reinterpret_cast<char*>(out.data())) / sizeof(QChar)));
  return out;
}

// One character at a time: iconv drops some characters without a word (the language tags
// U+E0000..U+E007F, and U+FEFF depending on what it converted before), and each of them must
// still become one '?'.
QByteArray EncodeDoubleByte(const DoubleBytePage& page, QStringView text) {
  const iconv_t cd = Converter(page, false);
  QByteArray out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data() + i));
    size_t inLeft = size_t(units) * sizeof(QChar);
    char bytes[8];
    char* dst = bytes;
    size_t dstLeft = sizeof bytes;
    const bool written = cd != iconv_t(-1) && iconv(cd, &in, &inLeft, &dst, &dstLeft) != size_t(-1) && dst != bytes;
    if (written)
      out.append(bytes, dst - bytes);
    else
      out.append('?');
    if (cd != iconv_t(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    i += units;
  }
  return out;
}

const char16_t* HighTable(int codePage) {
  switch (codePage) {
    case 437: return kHigh437.data();
    case 850: return kHigh850;
    case 866: return kHigh866.data();
    case 1250: return kHigh1250;
    case 1251: return kHigh1251.data();
    case 1252: return kHigh1252.data();
    case 1253: return kHigh1253;
    case 1254: return kHigh1254.data();
    case 1257: return kHigh1257;
    default: break;
  }
  const BuiltPage* page = FindIconvPage(codePage);
  return page ? page->high.data() : nullptr;
}

const ReverseMap* Reverse(int codePage) {
  static const auto maps = [] {
    struct All {
      ReverseMap p437, p850, p866, p1250, p1251, p1252, p1253, p1254, p1257, symbol;
    } all;
    all.p437 = BuildReverse(kHigh437.data(), 0x80, 128);
    all.p850 = BuildReverse(kHigh850, 0x80, 128);
    all.p866 = BuildReverse(kHigh866.data(), 0x80, 128);
    all.p1250 = BuildReverse(kHigh1250, 0x80, 128);
    all.p1251 = BuildReverse(kHigh1251.data(), 0x80, 128);
    all.p1252 = BuildReverse(kHigh1252.data(), 0x80, 128);
    all.p1253 = BuildReverse(kHigh1253, 0x80, 128);
    all.p1254 = BuildReverse(kHigh1254.data(), 0x80, 128);
    all.p1257 = BuildReverse(kHigh1257, 0x80, 128);
    all.symbol = BuildReverse(kSymbol, 0, 256);
    return all;
  }();
  switch (codePage) {
    case 437: return &maps.p437;
    case 850: return &maps.p850;
    case 866: return &maps.p866;
    case 1250: return &maps.p1250;
    case 1251: return &maps.p1251;
    case 1253: return &maps.p1253;
    case 1254: return &maps.p1254;
    case 1257: return &maps.p1257;
    case kCodePageSymbol: return &maps.symbol;
    default: break;
  }
  const BuiltPage* page = FindIconvPage(codePage);
  return page ? &page->reverse : &maps.p1252;
}

}  // namespace

bool HasCodePage(int codePage) {
  return HighTable(codePage) != nullptr || FindDoubleBytePage(codePage) != nullptr || codePage == kCodePageSymbol ||
         codePage == kCodePageAscii || codePage == kCodePageLatin1 || codePage == kCodePageUtf8;
}

bool IsDoubleByteCodePage(int codePage) { return FindDoubleBytePage(codePage) != nullptr; }

bool IsLeadByte(int codePage, unsigned char byte) {
  const DoubleBytePage* page = FindDoubleBytePage(codePage);
  return page && std::ranges::any_of(page->leads, [byte](ByteRange r) { return byte >= r.first && byte <= r.last; });
}

QString DecodeCodePage(int codePage, QByteArrayView bytes) {
  switch (codePage) {
    case kCodePageUtf8: return QString::fromUtf8(bytes);
    case kCodePageLatin1: return QString::fromLatin1(bytes);
    default: break;
  }
  if (const DoubleBytePage* page = FindDoubleBytePage(codePage)) return DecodeDoubleByte(*page, bytes);
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* dst = out.data();
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  if (codePage == kCodePageSymbol) {
    for (qsizetype i = 0; i < n; ++i) dst[i] = QChar(kSymbol[src[i]]);
    return out;
  }
  if (codePage == kCodePageAscii) {
    for (qsizetype i = 0; i < n; ++i) dst[i] = src[i] < 0x80 ? QChar(src[i]) : QChar(QChar::ReplacementCharacter);
    return out;
  }
  const char16_t* high = HighTable(codePage);
  if (!high) high = kHigh1252.data();
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned char b = src[i];
    dst[i] = b < 0x80 ? QChar(b) : QChar(high[b - 0x80]);
  }
  return out;
}

QByteArray EncodeCodePage(int codePage, QStringView text) {
  if (codePage == kCodePageUtf8) return text.toUtf8();
  if (const DoubleBytePage* page = FindDoubleBytePage(codePage)) return EncodeDoubleByte(*page, text);
  QByteArray out;
  out.reserve(text.size());
  const ReverseMap* reverse = nullptr;
  if (codePage != kCodePageAscii && codePage != kCodePageLatin1) reverse = Reverse(codePage);
  const bool symbol = codePage == kCodePageSymbol;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i].unicode();
    if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      out.append('?');
      continue;
    }
    int byte = -1;
    if (ch < 0x80 && !symbol)
      byte = ch;
    else if (codePage == kCodePageLatin1)
      byte = ch < 0x100 ? ch : -1;
    else if (reverse)
      byte = reverse->find(ch);
    out.append(byte >= 0 ? static_cast<char>(byte) : '?');
  }
  return out;
}

}  // namespace kp
