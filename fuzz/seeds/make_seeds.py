#!/usr/bin/env python3
"""Writes the hand-made seeds of every fuzz target except JPEG (see make_jpeg_seeds.c).

Run from anywhere: python3 fuzz/seeds/make_seeds.py. Each file is small and shows one feature
of its format that the decoders must survive; the results are committed beside this script.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


# ---------------------------------------------------------------- RTF
def png_1x1():
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    ihdr = struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)
    raw = b"".join(b"\x00" + b"\xff\x00\x00" * 2 for _ in range(2))
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def png_claiming(width, height):
    """The 2 x 2 picture above with a header that claims another size."""
    png = png_1x1()
    ihdr = b"IHDR" + struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return png[:12] + ihdr + struct.pack(">I", zlib.crc32(ihdr)) + png[33:]


HEAD = r"{\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fnil\fcharset204 Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}"
rtf = {
    "russian.rtf": HEAD + r"\f0\fs24 \'cf\'f0\'e8\'e2\'e5\'f2, \b \'ec\'e8\'f0\b0 !\par}",
    "deep-nesting.rtf": r"{\rtf1 " + "{\\b " * 3000 + "x" + "}" * 3000 + "}",
    "unbalanced.rtf": r"{\rtf1 " + "}" * 20 + "{" * 50 + r"\i open",
    "bin.rtf": "{\\rtf1 a{\\*\\blob\\bin6 }{}\\'x}b{\\pict\\jpegblip\\bin4 \xff\xd8\xff\xd9}c"
               "{\\bin-5 d}{\\bin999999999 rest}}",
    "u-overflow.rtf": r"{\rtf1\uc1 \u1055?\u-3872?\u99999999999?\u2147483648??\uc9999 \u1040 abc\uc-5 \u65 x\u-2147483649?}",
    "pict-png.rtf": r"{\rtf1 before{\pict\pngblip\picw2\pich2\picwgoal300\pichgoal300 "
                    + png_1x1().hex() + r"}after\par}",
    "pict-bad.rtf": r"{\rtf1 {\pict\jpegblip\picw-5\pich99999999 ffd8ffe000zz10}{\pict\wmetafile8 0102}"
                    r"{\pict\pngblip\bin8 12345678}{\pict\dibitmap0 4}\par}",
    "tables-colors.rtf": r"{\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue300;}"
                         r"\trowd\cellx1000\cellx2000 \cf1 a\cell \cf2\highlight1 b\cell\row\pard\cf99 c\par}",
    "fields.rtf": r"{\rtf1 {\field{\*\fldinst HYPERLINK \"http://x\"}{\fldrslt link}}"
                  r"{\field{\*\fldinst{\field{\*\fldinst PAGE}}}{\fldrslt}}\par}",
    "shapes.rtf": r"{\rtf1 {\shp{\*\shpinst\shpleft0{\sp{\sn fFilled}{\sv 0}}{\sp{\sn pib}{\sv{\pict\pngblip 00}}}"
                  r"{\shptxt box text\par}}{\shprslt fallback}}\par}",
    "double-byte.rtf": r"{\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Mincho;}{\f1\fcharset134 SimSun;}}"
                       r"\f0 \'82\'a0\'82\'a2\'82 \f1 \'c4\'e3\'ba\'c3\'ff\par}",
    "control-words.rtf": "\xef\xbb\xbf \r\n" + r"{\rtf1\fs99999999999 \li-2147483649 \sa\sb-\fi2147483647"
                         r"\tx-1\tab\~\-\_\*\'zz\'4\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopq1 \par\sect\page\line x}",
    "symbol-font.rtf": r"{\rtf1{\fonttbl{\f0\ftech\fcharset2 Symbol;}{\f1\fcharset255 Terminal;}}"
                       r"\f0 abg\'b3\f1 \'b3\'c4\par\plain\ql\qc\qr\qj\ul\strike\super\sub x\nosupersub\par}",
    "not-rtf.txt": "plain text {\\rtf1 not at the start}",
    "tables-nested.rtf": r"{\rtf1\trowd\trgaph108\trleft-108\clbrdrt\brdrs\brdrw10 \clcbpat1\cellx3000\cellx6000"
                         r"\pard\intbl\itap1 outer\par\pard\intbl\itap2 n1\nestcell n2\nestcell"
                         r"{\*\nesttableprops\trowd\cellx1500\cellx2900\nestrow}{\nonesttables\par}"
                         r"\pard\intbl\itap1\cell\pard\intbl\qc right\cell\pard\intbl{\trowd\cellx3000\cellx6000\row}"
                         r"\pard after\par}",
    "tables-merged.rtf": r"{\rtf1\trowd\clmgf\clvmgf\cellx1000\clmrg\cellx2000\clvertalc\cellx3000"
                         r"\pard\intbl a\cell\cell b\cell\row\trowd\clvmrg\cellx2000\clshdng5000\clcfpat2\cellx3000"
                         r"\pard\intbl\cell c\cell\row\trowd\trqc\trbrdrt\brdrdb\brdrw30\brdrcf1 \cellx500\cellx3000"
                         r"\pard\intbl\lin360\rin360 d\cell e\cell\row\pard f\par}",
    "tables-broken.rtf": r"{\rtf1\trowd\cellx1000\pard\intbl a\cell b\cell\row\pard\intbl\itap3 c\nestcell"
                         r"\pard\intbl d\cell\nestrow\row\cellx-5\cellx-9\intbl e\cell\row\pard\intbl\itap0 f\cell"
                         r"{\*\nesttableprops\nestrow}\pard g}",
    "pict-sizes.rtf": r"{\rtf1 {\pict\pngblip\picwgoal15\pichgoal99999999 " + png_1x1().hex() + r"}"
                      r"{\pict\pngblip\picscalex1\picscaley1000 " + png_1x1().hex() + r"}"
                      r"{\pict\pngblip " + png_claiming(40000, 40000).hex() + r"}"
                      r"\trowd\cellx900\pard\intbl{\pict\jpegblip\picwgoal600\pichgoal300 "
                      + open(os.path.join(HERE, "jpeg", "baseline.jpg"), "rb").read().hex() + r"}\cell\row end\par}",
}
for name, text in rtf.items():
    write("rtf", name, text)


# ---------------------------------------------------------------- BMP
def bmp(width, height, bits, pixels, palette=b"", compression=0, header=40, masks=b"", top_down=False):
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, -height if top_down else height, 1, bits,
                           compression, len(pixels), 2835, 2835, len(palette) // (3 if header == 12 else 4), 0)
        info += masks
        info += b"\x00" * (header - len(info)) if header > len(info) else b""
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def rows(width, height, bpp_bytes, fill):
    stride = (width * bpp_bytes + 3) & ~3
    return b"".join((fill(y) * width)[: width * bpp_bytes].ljust(stride, b"\x00") for y in range(height))


gray16 = b"".join(bytes([i * 16, i * 16, i * 16, 0]) for i in range(16))
gray256 = b"".join(bytes([i, i, i, 0]) for i in range(256))
write("bmp", "rgb24.bmp", bmp(5, 3, 24, rows(5, 3, 3, lambda y: bytes([y * 80, 0, 255]))))
write("bmp", "top-down.bmp", bmp(4, 4, 24, rows(4, 4, 3, lambda y: b"\x10\x20\x30"), top_down=True))
write("bmp", "pal8.bmp", bmp(6, 2, 8, rows(6, 2, 1, lambda y: bytes([y * 100])), gray256))
write("bmp", "pal4.bmp", bmp(8, 2, 4, b"\x01\x23\x45\x67" * 2, gray16))
write("bmp", "mono.bmp", bmp(9, 2, 1, b"\xaa\x80\x00\x00\x55\x00\x00\x00", b"\x00\x00\x00\x00\xff\xff\xff\x00"))
write("bmp", "rle8.bmp", bmp(8, 3, 8, b"\x04\x05\x00\x03\x01\x02\x03\x00\x00\x08\x07\x00\x02\x01\x01\x02\x09\x00\x01",
                             gray256, compression=1))
write("bmp", "rle4.bmp", bmp(8, 2, 4, b"\x04\x12\x00\x04\x34\x56\x00\x00\x08\x9a\x00\x01", gray16, compression=2))
write("bmp", "rle8-overrun.bmp", bmp(4, 2, 8, b"\xff\x05\x00\x02\xff\xff\x00\xff" + b"\x01" * 255 + b"\x00\x01",
                                     gray256, compression=1))
write("bmp", "bitfields16.bmp", bmp(3, 2, 16, rows(3, 2, 2, lambda y: b"\x1f\xf8"), compression=3,
                                    masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)))
write("bmp", "v5-argb32.bmp", bmp(2, 2, 32, b"\x00\x00\xff\x80" * 4, compression=3, header=124,
                                  masks=struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)))
write("bmp", "os2-core.bmp", bmp(2, 2, 1, b"\x40\x00\x00\x00\x80\x00\x00\x00", b"\x00\x00\x00\xff\xff\xff", header=12))
write("bmp", "truncated.bmp", bmp(64, 64, 24, b"\x80" * 100))
write("bmp", "huge-claim.bmp", bmp(30000, 30000, 24, b"\x00" * 16))


# ---------------------------------------------------------------- GIF
def lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    size, next_code, out, bits, nbits = min_size + 1, end + 1, bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    run = b""
    for i in indices:
        grown = run + bytes([i])
        if grown in table:
            run = grown
            continue
        emit(table[run])
        if next_code < 4096:
            table[grown] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        run = bytes([i])
    if run:
        emit(table[run])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    return bytes([min_size]) + blocks + b"\x00"


def gif(width, height, frames, palette=b"\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff", loop=False,
        comment=None):
    depth = max(1, math.ceil(math.log2(len(palette) // 3)))
    screen = struct.pack("<HHBBB", width, height, 0x80 | (depth - 1), 0, 0)
    body = b""
    if loop:
        body += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    if comment:
        body += b"\x21\xfe" + bytes([len(comment)]) + comment + b"\x00"
    for f in frames:
        x, y, w, h = f.get("rect", (0, 0, width, height))
        body += b"\x21\xf9\x04" + bytes([f.get("disposal", 0) << 2 | (1 if "transparent" in f else 0)]) + \
            struct.pack("<H", f.get("delay", 10)) + bytes([f.get("transparent", 0)]) + b"\x00"
        local = f.get("palette")
        flags = (0x80 | (max(1, math.ceil(math.log2(len(local) // 3))) - 1) if local else 0) | \
            (0x40 if f.get("interlaced") else 0)
        body += b"\x2c" + struct.pack("<HHHHB", x, y, w, h, flags) + (local or b"")
        body += lzw(f["pixels"], max(2, depth))
    return b"GIF89a" + screen + palette + body + b"\x3b"


def checker(w, h, a=1, b=2):
    return [a if (x + y) % 2 else b for y in range(h) for x in range(w)]


write("gif", "one-frame.gif", gif(4, 4, [{"pixels": checker(4, 4)}]))
write("gif", "animated.gif", gif(6, 4, [{"pixels": checker(6, 4), "delay": 5},
                                        {"pixels": [3] * 24, "disposal": 2, "transparent": 0},
                                        {"pixels": checker(3, 2, 2, 3), "rect": (1, 1, 3, 2), "disposal": 3}],
                                 loop=True, comment=b"made by hand"))
write("gif", "local-palette.gif", gif(3, 3, [{"pixels": [0, 1, 0] * 3, "palette": b"\xff\xff\xff\x00\x00\x00"}]))
write("gif", "interlaced.gif", gif(2, 9, [{"pixels": [i % 4 for i in range(18)], "interlaced": True}]))
write("gif", "frame-outside.gif", gif(4, 4, [{"pixels": checker(8, 8), "rect": (2, 2, 8, 8)}]))
write("gif", "zero-size.gif", gif(0, 0, [{"pixels": [], "rect": (0, 0, 0, 0)}]))
write("gif", "many-colors.gif", gif(16, 16, [{"pixels": list(range(256))}],
                                    palette=b"".join(bytes([i, 255 - i, i // 2]) for i in range(256))))
write("gif", "truncated.gif", gif(8, 8, [{"pixels": checker(8, 8)}])[:-9])
write("gif", "no-frames.gif", b"GIF87a" + struct.pack("<HHBBB", 2, 2, 0, 0, 0) + b"\x3b")
write("gif", "bad-lzw.gif", gif(4, 4, [{"pixels": checker(4, 4)}]).replace(b"\x02\x06", b"\x0b\x06", 1))


def dots(width, height, count):
    """One-pixel frames on a screen of their own size, as many as asked: every one of them is drawn
    on the whole screen."""
    return gif(width, height, [{"pixels": [1], "rect": (i % width, (i // width) % height, 1, 1), "delay": 1}
                               for i in range(count)], loop=True)


# Kept (300 frames, past what a cap of 256 would play), played without keeping, first frame only,
# nothing at all (2000 frames on a 5000 x 5000 screen), and a header whose screen is absurd.
write("gif", "many-frames.gif", dots(16, 16, 300))
write("gif", "uncached.gif", dots(400, 400, 12))
write("gif", "first-frame-only.gif", dots(700, 700, 40))
write("gif", "huge-screen.gif", dots(5000, 5000, 2000))
write("gif", "absurd-screen.gif", gif(65535, 65535, [{"pixels": checker(4, 3), "rect": (0, 0, 4, 3)}]))


# ---------------------------------------------------------------- WAV
def riff(*chunks):
    body = b"WAVE" + b"".join(c + (b"\x00" if len(c) % 2 else b"") for c in chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def chunk(kind, body, size=None):
    return kind + struct.pack("<I", len(body) if size is None else size) + body


def fmt(tag, channels, rate, bits, block=None, extra=None):
    block = block or channels * bits // 8
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    if extra is not None:
        body += struct.pack("<H", len(extra)) + extra
    return chunk(b"fmt ", body)


def sine(n, bits, channels=1, rate=8000):
    out = bytearray()
    for i in range(n):
        v = math.sin(2 * math.pi * 440 * i / rate)
        for _ in range(channels):
            if bits == 8:
                out.append(int(128 + 100 * v))
            elif bits == 16:
                out += struct.pack("<h", int(20000 * v))
            elif bits == 24:
                out += struct.pack("<i", int(5000000 * v))[:3]
            elif bits == 32:
                out += struct.pack("<i", int(1500000000 * v))
    return bytes(out)


GUID_TAIL = bytes([0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])


def extensible(tag, channels, rate, bits, mask=0x3):
    return fmt(0xFFFE, channels, rate, bits, extra=struct.pack("<HI", bits, mask) + struct.pack("<H", tag) + GUID_TAIL)


write("wav", "pcm8-mono.wav", riff(fmt(1, 1, 8000, 8), chunk(b"data", sine(64, 8))))
write("wav", "pcm16-stereo.wav", riff(fmt(1, 2, 22050, 16), chunk(b"data", sine(48, 16, 2, 22050))))
write("wav", "pcm24.wav", riff(fmt(1, 1, 44100, 24), chunk(b"data", sine(40, 24))))
write("wav", "pcm32.wav", riff(fmt(1, 2, 48000, 32), chunk(b"data", sine(20, 32, 2))))
write("wav", "float32.wav", riff(fmt(3, 1, 11025, 32),
                                 chunk(b"data", b"".join(struct.pack("<f", x) for x in
                                                         [0.0, 0.5, -1.5, float("nan"), float("inf"), -0.25] * 6))))
write("wav", "extensible-pcm16.wav", riff(extensible(1, 2, 44100, 16), chunk(b"data", sine(32, 16, 2))))
write("wav", "extensible-float.wav", riff(extensible(3, 1, 16000, 32, 0x4),
                                          chunk(b"data", b"".join(struct.pack("<f", 0.1 * i) for i in range(10)))))
write("wav", "list-before-fmt.wav", riff(chunk(b"LIST", b"INFOISFT\x05\x00\x00\x00abcd\x00"),
                                         fmt(1, 1, 8000, 16), chunk(b"fact", b"\x10\x00\x00\x00"),
                                         chunk(b"data", sine(16, 16))))
write("wav", "data-size-past-end.wav", riff(fmt(1, 1, 8000, 16), chunk(b"data", sine(8, 16), size=0x7FFFFFF0)))
write("wav", "alaw.wav", riff(fmt(6, 1, 8000, 8, extra=b""), chunk(b"fact", struct.pack("<I", 32)),
                              chunk(b"data", bytes(range(0x40, 0x60)))))
write("wav", "mulaw.wav", riff(fmt(7, 2, 8000, 8, extra=b""), chunk(b"fact", struct.pack("<I", 16)),
                               chunk(b"data", bytes(range(0xE0, 0x100)))))
# IMA ADPCM: per channel a 4-byte block header (first sample, step index), then 4-bit codes.
ima_block = struct.pack("<hBB", 0, 0, 0) + bytes([0x71, 0x17, 0x3F, 0xF3] * 7)
write("wav", "ima-adpcm.wav", riff(fmt(0x11, 1, 8000, 4, block=len(ima_block), extra=struct.pack("<H", 57)),
                                   chunk(b"fact", struct.pack("<I", 57)), chunk(b"data", ima_block * 2)))
# MS ADPCM: the seven standard coefficient pairs; a block header of predictor, delta, two samples.
ms_coefs = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]
ms_extra = struct.pack("<HH", 32, 7) + b"".join(struct.pack("<hh", a, b) for a, b in ms_coefs)
ms_block = struct.pack("<Bhhh", 1, 16, 100, 50) + bytes([0x12, 0x9A, 0x7F, 0x08] * 6)
write("wav", "ms-adpcm.wav", riff(fmt(2, 1, 8000, 4, block=len(ms_block), extra=ms_extra),
                                  chunk(b"fact", struct.pack("<I", 50)), chunk(b"data", ms_block * 2)))
write("wav", "not-wave.wav", b"RIFF\x10\x00\x00\x00AVI LIST\x04\x00\x00\x00hdrl")


# ---------------------------------------------------------------- code pages
# The first byte picks the page (an index into the fuzz target's list, or past it with a page
# number in the next two bytes); the rest is decoded and, read as UTF-16, encoded.
codepage = {
    "cp1251-russian": b"\x04" + "Привет, мир! Ёё №".encode("cp1251"),
    "cp866-russian": b"\x02" + "Привет ░▒▓".encode("cp866"),
    "cp1252-all-high": b"\x05" + bytes(range(0x80, 0x100)),
    "cp437-all": b"\x00" + bytes(range(0x100)),
    "symbol": b"\x09" + b"abgdpq\xb3\xd2\xe2\xf0\xff",
    "ascii-high": b"\x0a" + b"plain\x80\xff",
    "latin1": b"\x0b" + bytes(range(0x80, 0x100)),
    "utf8-mixed": b"\x0c" + "Текст 😀 €".encode("utf-8") + b"\xc3\x28\xed\xa0\x80",
    "utf16-surrogates": b"\x04" + "A😀Б".encode("utf-16-le") + b"\x00\xd8\x41\x00" + b"\x00\xdc",
    "page-by-number-1250": b"\xff" + struct.pack("<H", 1250) + "Łódź".encode("cp1250"),
    "page-unknown": b"\xff" + struct.pack("<H", 12345) + bytes(range(0x80, 0xA0)),
    "double-byte-932": b"\x10" + "日本".encode("cp932"),
}
for name, data in codepage.items():
    write("codepage", name, data)


# ---------------------------------------------------------------- content paths
paths = {
    "letter-case": r"content\articles\INTRO.rtf",
    "exact": r"Content\Articles\Intro.RTF",
    "mixed-separators": r"CONTENT/pics\fig1.bmp",
    "deep": r"programs\PROG1\upr1\project1.dpr",
    "cyrillic": r"ёЛКА\ФАЙЛ.txt",
    "missing-below": r"content\nowhere\deeper\file.txt",
    "dots": r".\Content\.\Articles\..\PICS\FIG1.bmp",
    "parent": r"..\..\etc\passwd",
    "home-drive": r"C:\DELPHI\Project1.dpr",
    "other-drive": r"D:\content\readme.txt",
    "absolute": "/tmp",
    "resource-like": r":\qt-project.org\qmime",
}
for name, text in paths.items():
    write("paths", name, text.encode("utf-8"))
