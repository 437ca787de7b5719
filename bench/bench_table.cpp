// The tutorial's costs a pupil meets, each against its peer in the same run, as a table of
// ratios (Markdown, as the README shows it).
//   bench_table BUILD_DIR [--runs N] [--scale S] [--rows startup,idle,memory,jpeg,load,copy,switch,figure,display]
// --scale divides every file size (articles, copies) by S, for a quick look; the default sizes
// are the ones the table is judged at. `make bench` runs it through bench/desktop.sh, on a private
// X server with a window manager, which BENCH_DESKTOP names; without it the windows run off-screen.
#include "KelPict.h"
#include "KelJazik.h"
#include "KelLogo.h"
#include "KelSreda.h"
#include "Kelmora.h"
#include "application.h"
#include "bare_window.h"
#include "bench_article.h"
#include "first_drawing.h"
#include "first_idle.h"
#include "dialogs.h"
#include "files.h"
#include "picture_codecs.h"
#include "rtf_reader.h"
#include "child_processes.h"
#include "table.h"

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Options {
  std::string build;
  int runs = 9;
  double scale = 1;
  std::string rows = "all";  // or some of: startup,idle,memory,jpeg,load,copy,switch,figure,display
  std::string desktop;       // "Xvfb + openbox", or empty off-screen
  bool Wants(const std::string& row) const {
    return rows == "all" || ("," + rows + ",").find("," + row + ",") != std::string::npos;
  }
};

// Runs the loop until done() holds; false after ten seconds.
bool WaitUntil(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer heartbeat;
  heartbeat.start(2);
  while (!done()) {
    if (elapsed.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

std::optional<double> Seconds(const ProcessRun& r) { return r.ok ? std::optional(r.seconds) : std::nullopt; }

std::string Megabytes(qsizetype bytes) {
  char text[32];
  if (bytes >= 1 << 30 && bytes % (1 << 30) == 0)
    std::snprintf(text, sizeof text, "%lld GiB", (long long)(bytes >> 30));
  else if (bytes >= 1 << 20 && bytes % (1 << 20) == 0)
    std::snprintf(text, sizeof text, "%lld MiB", (long long)(bytes >> 20));
  else
    std::snprintf(text, sizeof text, "%.3g MB", bytes / 1e6);
  return text;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The generated sample tree again under dir, its files linked, so that the bench can put its own
// articles in place.
bool LinkTree(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + file.mid(from.size());
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::link(file, target)) return false;
  }
  return true;
}

std::vector<std::string> notes;
void Note(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  notes.push_back(text);
}

// --- start-up and memory: whole processes ------------------------------------------------------

// The fonts a child program sees: the machine's own, or a fixed small set that fontconfig reads
// from a file of the bench's, with a cache of its own.
struct FontSet {
  std::string name;              // "the machine's own", ...
  std::vector<std::string> env;  // FONTCONFIG_FILE=..., or nothing
  long count = -1;               // `fc-list | wc -l` under it; -1 where fc-list is missing
  std::string Label() const {
    return (count < 0 ? std::string("? fonts") : std::to_string(count) + " fonts") + ", " + name;
  }
};

std::vector<std::string> ChildEnv(const std::string& platform, const FontSet& fonts = {}) {
  std::vector<std::string> env{"QT_QPA_PLATFORM=" + platform, "SDL_AUDIODRIVER=dummy"};
  env.insert(env.end(), fonts.env.begin(), fonts.env.end());
  return env;
}

// What fc-list lists under that environment, in lines; running it also fills the cache.
long CountFonts(const std::vector<std::string>& env, const QString& dir) {
  const std::string fcList = FindProgram("fc-list");
  if (fcList.empty()) return -1;
  const QString out = dir + "/fc-list.txt";
  if (!RunProcess({fcList}, {.env = env, .stdoutFile = out.toStdString()}).ok) return -1;
  QFile f(out);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return long(f.readAll().count('\n'));
}

FontSet MachineFonts(const QString& dir) {
  FontSet fonts{.name = "the machine's own"};
  fonts.count = CountFonts({}, dir);
  return fonts;
}

// Every folder of the system's fonts that holds Liberation or DejaVu faces.
QStringList SmallSetFolders() {
  QStringList folders;
  for (const QString& root : {QStringLiteral("/usr/share/fonts"), QStringLiteral("/usr/local/share/fonts")}) {
    QDirIterator it(root, {QStringLiteral("Liberation*.ttf"), QStringLiteral("DejaVu*.ttf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString folder = QFileInfo(it.next()).absolutePath();
      if (!folders.contains(folder)) folders.push_back(folder);
    }
  }
  folders.sort();
  return folders;
}

// Liberation and DejaVu alone, with the system's rules for them (aliases, hinting); empty where
// neither is installed.
std::optional<FontSet> SmallFonts(const QString& dir) {
  const QStringList folders = SmallSetFolders();
  if (folders.isEmpty()) return std::nullopt;
  QString config = QStringLiteral(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n");
  for (const QString& folder : folders) config += QStringLiteral("  <dir>%1</dir>\n").arg(folder.toHtmlEscaped());
  config += QStringLiteral("  <cachedir>%1</cachedir>\n").arg((dir + "/fontconfig-cache").toHtmlEscaped());
  config += QStringLiteral("  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n");
  const QString file = dir + "/fonts.conf";
  if (!WriteFile(file, config.toUtf8())) return std::nullopt;
  FontSet fonts{.name = "Liberation and DejaVu alone", .env = {"FONTCONFIG_FILE=" + file.toStdString()}};
  fonts.count = CountFonts(fonts.env, dir);  // fills its cache before any run is counted
  return fonts;
}

constexpr const char* kStartTitle = "Среда программирования DELPHI";
constexpr const char* kSameWorkName =
    "the start screen in plain Qt: menu bar with its 6 icons, its 9 texts, its 5 BMP pictures";
constexpr const char* kBareName = "bare QMainWindow 792 x 546 with a menu bar and 4 texts (a floor)";

// Each side's processor time to the first drawing, for the note under the row.
using CpuTimes = std::array<std::vector<double>, 3>;

// The shipped program and its peers, timed from outside from their start to the first drawing of
// their window that the X server sees; each one's processor time to then besides, which a busy
// machine moves less than the elapsed time.
Row StartupRow(const Options& o, const FontSet& fonts, std::shared_ptr<CpuTimes> cpu) {
  const ProcessOptions options{.workdir = o.build + "/content-tree", .env = ChildEnv("xcb", fonts)};
  Row row{
      .what = "start-up: process start to the start screen's first drawing (" + o.desktop + "; " + fonts.Label() + ")",
      .target = "at most 1.2x"};
  if (!CanSeeDrawing()) return row;
  for (const auto& [name, argv] :
       {std::pair{"Kelmora", std::vector<std::string>{o.build + "/app/Kelmora"}},
        std::pair{kSameWorkName, std::vector<std::string>{o.build + "/bench/bare_program", "start"}},
        std::pair{kBareName, std::vector<std::string>{o.build + "/bench/bare_program"}}}) {
    const int side = int(row.sides.size());
    row.sides.push_back({name, [=] {
                           const DrawingRun r = TimeToFirstDrawing(argv, options, kStartTitle);
                           if (r.ok) (*cpu)[side].push_back(r.cpuSeconds);
                           return r.ok ? std::optional(r.seconds) : std::nullopt;
                         }});
  }
  return row;
}

// The note under the start-up row, where it ran.
void NoteStartupCpu(const Options& o, const FontSet& fonts, const CpuTimes& cpu) {
  if (cpu[0].empty() || cpu[1].empty() || cpu[2].empty()) return;
  Note(
      "start-up (%s; %s): processor time to the first drawing, median of Kelmora %.1f ms, of the start screen "
      "in plain Qt %.1f ms (%.2fx), of the bare window %.1f ms (%.2fx).",
      o.desktop.c_str(), fonts.Label().c_str(), Median(cpu[0]) * 1000, Median(cpu[1]) * 1000,
      Median(cpu[0]) / Median(cpu[1]), Median(cpu[2]) * 1000, Median(cpu[0]) / Median(cpu[2]));
}

// The instructions a program runs as callgrind counts them, the same on a busy machine as on a
// quiet one; only those inside `function` when it is named. `said` gets the program's first line.
std::optional<double> CallgrindCount(const std::vector<std::string>& argv, ProcessOptions options,
                                     const std::string& log, const std::string& function = {},
                                     std::string* said = nullptr) {
  const std::string valgrind = FindProgram("valgrind");
  std::vector<std::string> command{valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null", "--log-file=" + log};
  if (!function.empty()) command.insert(command.end(), {"--collect-atstart=no", "--toggle-collect=" + function});
  command.insert(command.end(), argv.begin(), argv.end());
  options.untilFirstLine = true;
  const ProcessRun run = valgrind.empty() ? ProcessRun{} : RunProcess(command, options);
  if (!run.ok) return std::nullopt;
  if (said) *said = run.firstLine;
  QFile file(QString::fromStdString(log));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The program's own count: a child it forks starts with a copy of it.
  const QByteArray text = file.readAll();
  const QByteArray self = text.left(text.indexOf("==", 2) + 2);
  const qsizetype at = text.indexOf(self + " Collected : ");
  if (!text.startsWith("==") || at < 0) return std::nullopt;
  const qsizetype from = at + self.size() + 12;
  return text.mid(from, text.indexOf('\n', from) - from).trimmed().toDouble();
}

std::string Where(const Options& o) { return o.desktop.empty() ? std::string("off-screen") : o.desktop; }

// The same start-up, to the start screen drawn and the loop idle, in instructions.
Row InstructionsRow(const Options& o, const std::string& platform, const QString& dir, const FontSet& fonts) {
  Row row{
      .what = "start-up: instructions to the start screen drawn (callgrind, " + Where(o) + "; " + fonts.Label() + ")",
      .target = "at most 1.2x",
      .unit = Unit::Instructions,
      .warmUps = 0};
  if (FindProgram("valgrind").empty()) return row;
  const ProcessOptions options{.workdir = o.build + "/content-tree", .env = ChildEnv(platform, fonts)};
  const std::string log = (dir + "/callgrind.log").toStdString(), bare = o.build + "/bench/bare_program";
  for (const auto& [name, argv] :
       {std::pair{"Kelmora", std::vector<std::string>{o.build + "/bench/kelmora_first_idle"}},
        std::pair{kSameWorkName, std::vector<std::string>{bare, "start", "idle"}},
        std::pair{kBareName, std::vector<std::string>{bare, "idle"}}})
    row.sides.push_back({name, [=] { return CallgrindCount(argv, options, log); }});
  return row;
}

// A switch between the two article screens by a click in the menu bar, until the new one is
// drawn, in instructions, against two bare windows of as many child widgets switched by the same
// clicks, and, where `qwidgetAlone`, against the same screens hidden and shown by QWidget alone;
// each program says how many switches it counted.
Row SwitchInstructionsRow(const Options& o, const std::string& platform, const QString& dir, const FontSet& fonts,
                          qsizetype firstWidgets, qsizetype secondWidgets, bool qwidgetAlone) {
  Row row{.what = "screen switch: instructions from the click until the new screen is drawn (callgrind, " + Where(o) +
                  "; " + fonts.Label() + ")",
          .target = "at most 1.3x",
          .unit = Unit::Instructions,
          .warmUps = 0};
  if (FindProgram("valgrind").empty()) return row;
  const ProcessOptions options{.workdir = o.build + "/content-tree", .env = ChildEnv(platform, fonts)};
  const std::string log = (dir + "/callgrind.log").toStdString(), program = o.build + "/bench/kelmora_first_idle";
  const std::string widgets = std::to_string(firstWidgets) + " and " + std::to_string(secondWidgets);
  std::vector<std::pair<std::string, std::vector<std::string>>> sides{
      {"Kelmora (a click on the other screen's menu item)", {program, "switch"}},
      {"two bare windows of " + widgets + " child widgets (captions), switched by the same clicks",
       {o.build + "/bench/bare_program", "switch", std::to_string(firstWidgets), std::to_string(secondWidgets)}}};
  if (qwidgetAlone)
    sides.push_back({"the same screens hidden and shown by QWidget alone", {program, "switch", "qwidget"}});
  for (const auto& [name, argv] : sides)
    row.sides.push_back({name, [=]() -> std::optional<double> {
                           std::string said;
                           const auto count = CallgrindCount(argv, options, log, "*CountedSwitch*", &said);
                           const int switches = std::atoi(said.c_str() + std::min<std::size_t>(said.size(), 5));
                           return count && switches > 0 ? std::optional(*count / switches) : std::nullopt;
                         }});
  return row;
}

// The shipped program sitting on its start screen, the header's disc turning, against the plain
// Qt start screen with the same disc turning in a QMovie.
constexpr double kIdleSettle = 1, kIdleSpan = 10;
Row IdleRow(const Options& o) {
  const ProcessOptions options{.workdir = o.build + "/content-tree", .env = ChildEnv("xcb")};
  Row row{.what =
              "idle: processor use on the start screen, its disc turning, over 10 s from 1 s after the first "
              "drawing (" +
              o.desktop + ")",
          .target = "below 1% of one core",
          .unit = Unit::CoreShare,
          .warmUps = 0};
  if (!CanSeeDrawing()) return row;
  for (const auto& [name, argv] :
       {std::pair{"Kelmora", std::vector<std::string>{o.build + "/app/Kelmora"}},
        std::pair{"the start screen in plain Qt, its disc a QMovie",
                  std::vector<std::string>{o.build + "/bench/bare_program", "start", "disc"}}})
    row.sides.push_back({name, [=] { return IdleShare(argv, options, kStartTitle, kIdleSettle, kIdleSpan); }});
  return row;
}

// Qt keeps a backing store for every window it has shown: the peer shows eight windows in turn,
// as the tour visits the eight screens.
Row MemoryRow(const Options& o, const std::string& platform, double& largestPicture) {
  const std::string tree = o.build + "/content-tree";
  ProcessOptions options{.workdir = tree, .env = ChildEnv(platform), .untilFirstLine = true};
  Row row{.what = "memory: peak resident after every screen and a figure on each",
          .target = "at most 1.3x",
          .unit = Unit::KiB};
  row.sides.push_back({"Kelmora", [=, &largestPicture]() -> std::optional<double> {
                         const ProcessRun r = RunProcess({o.build + "/bench/kelmora_first_idle", "tour"}, options);
                         if (!r.ok) return std::nullopt;
                         largestPicture = std::atof(r.firstLine.c_str() + std::strlen("idle "));
                         return double(r.peakKiB);
                       }});
  row.sides.push_back({"the bare program showing eight windows in turn", [=]() -> std::optional<double> {
                         const ProcessRun r = RunProcess({o.build + "/bench/bare_program", "tour"}, options);
                         return r.ok ? std::optional(double(r.peakKiB)) : std::nullopt;
                       }});
  return row;
}

// --- in-process rows ---------------------------------------------------------------------------

// A scanned photograph rather than a drawing: smooth shades under fine grain, which is what makes
// a figure of this size a few megabytes.
QByteArray PhotoLikeJpeg() {
  QImage image(4000, 3000, QImage::Format_RGB888);
  std::minstd_rand random(3);
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      const int grain = int(random() % 48) - 24;
      line[3 * x] = uchar(std::clamp(x * 255 / 4000 + grain, 0, 255));
      line[3 * x + 1] = uchar(std::clamp(y * 255 / 3000 + grain, 0, 255));
      line[3 * x + 2] = uchar(std::clamp(128 + (x - y) / 64 + grain, 0, 255));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", 85)) return {};
  return bytes;
}

Row JpegRow(const QString& dir, const QByteArray& bytes) {
  Row row{.what = "JPEG figure 4000 x 3000", .target = "at most 1x QImage"};
  if (bytes.isEmpty()) return row;
  const std::string path = (dir + "/figure.jpg").toStdString();
  WriteFile(QString::fromStdString(path), bytes);
  row.size = Megabytes(bytes.size());
  row.sides.push_back({"Kelmora", [bytes]() -> std::optional<double> {
                         const auto start = Clock::now();
                         const auto image = kp::DecodeJpeg(bytes);
                         const double s = Since(start);
                         return image && image->width() == 4000 ? std::optional(s) : std::nullopt;
                       }});
  row.sides.push_back({"QImage::loadFromData", [bytes]() -> std::optional<double> {
                         const auto start = Clock::now();
                         const QImage image = QImage::fromData(bytes, "JPEG");
                         const double s = Since(start);
                         return image.width() == 4000 ? std::optional(s) : std::nullopt;
                       }});
  if (const std::string djpeg = FindProgram("djpeg"); !djpeg.empty())
    row.sides.push_back({"djpeg to /dev/null (a whole process)", [=] {
                           return Seconds(RunProcess({djpeg, "-outfile", "/dev/null", path}, {}));
                         }});
  // What the decoders that write row by row never pay: the first touch of a fresh whole image.
  std::vector<double> fresh, reused;
  QImage kept(4000, 3000, QImage::Format_RGB888);
  kept.fill(0);
  for (int i = 0; i < 9; ++i) {
    auto start = Clock::now();
    QImage image(4000, 3000, QImage::Format_RGB888);
    image.fill(1);
    fresh.push_back(Since(start));
    start = Clock::now();
    kept.fill(i);
    reused.push_back(Since(start));
  }
  Note(
      "JPEG: filling a fresh 4000 x 3000 RGB888 image (36 MB, first touch of every page) takes %.1f ms, "
      "filling the same image again %.1f ms.",
      Median(fresh) * 1000, Median(reused) * 1000);
  return row;
}

Row ArticleLoadRow(const BenchArticle& article, const QString& path, const QFont& font) {
  Row row{.what = "article load: RTF into a document",
          .size = Megabytes(article.rtf.size()),
          .target = "at most 0.7x setHtml"};
  const QByteArray rtf = article.rtf;
  const QString html = article.html;
  row.sides.push_back({"Kelmora (kp::ReadRtf)", [=]() -> std::optional<double> {
                         QTextDocument doc;
                         const auto start = Clock::now();
                         const kp::RtfResult r = kp::ReadRtf(rtf, doc, font);
                         const double s = Since(start);
                         return r.ok ? std::optional(s) : std::nullopt;
                       }});
  row.sides.push_back({"QTextDocument::setHtml", [=]() -> std::optional<double> {
                         QTextDocument doc;
                         doc.setDefaultFont(font);
                         const auto start = Clock::now();
                         doc.setHtml(html);
                         return Since(start);
                       }});
  if (const std::string unrtf = FindProgram("unrtf"); !unrtf.empty())
    row.sides.push_back({"unrtf --html (a whole process)", [=] {
                           return Seconds(RunProcess({unrtf, "--html", path.toStdString()}, {}));
                         }});
  return row;
}

Row CopyRow(const QString& dir, qsizetype bytes) {
  Row row{.what = "copy: one exercise file",
          .size = Megabytes(bytes),
          .target = "at least 0.9x throughput",
          .higherIsBetter = true};
  const QString source = dir + "/copy-source.bin", target = dir + "/copy-target.bin";
  {
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return row;
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> block(1 << 17);
    for (qsizetype written = 0; written < bytes; written += qsizetype(block.size() * 8)) {
      for (auto& w : block) w = random();
      f.write(reinterpret_cast<const char*>(block.data()), std::min<qsizetype>(block.size() * 8, bytes - written));
    }
  }
  row.sides.push_back({"Kelmora (kp::CopyFileBytes)", [=]() -> std::optional<double> {
                         const auto start = Clock::now();
                         const bool ok = kp::CopyFileBytes(source, target);
                         const double s = Since(start);
                         const bool whole = QFileInfo(target).size() == bytes;
                         QFile::remove(target);
                         return ok && whole ? std::optional(s) : std::nullopt;
                       }});
  row.sides.push_back(
      {"cp on the same file system", [=]() -> std::optional<double> {
         const ProcessRun r = RunProcess({FindProgram("cp"), source.toStdString(), target.toStdString()}, {});
         QFile::remove(target);
         return Seconds(r);
       }});
  // Like for like with a routine that puts its copy on the disk before it says "copied".
  if (const std::string sync = FindProgram("sync"); !sync.empty())
    row.sides.push_back(
        {"cp, then sync -d of the copy", [=]() -> std::optional<double> {
           const ProcessRun copy = RunProcess({FindProgram("cp"), source.toStdString(), target.toStdString()}, {});
           const ProcessRun flush = RunProcess({sync, "-d", target.toStdString()}, {});
           QFile::remove(target);
           return copy.ok && flush.ok ? std::optional(copy.seconds + flush.seconds) : std::nullopt;
         }});
  return row;
}

// The tutorial itself, started in this process inside the bench's tree.
struct Tutorial {
  TApplication app;
  Tutorial() {
    StartKelmora(app);
    app.ShowMainForm();
    Settle(200);
  }
};

// Where a switch's time goes: the call itself, the wait for the window system, the painting.
struct SwitchParts {
  static constexpr int kSides = 3;
  std::vector<double> call[kSides], wait[kSides], paint[kSides];
  void Add(int side, double c, Clock::time_point paintedAt, Clock::time_point start, double total) {
    const double untilPaint = std::chrono::duration<double>(paintedAt - start).count();
    call[side].push_back(c);
    wait[side].push_back(untilPaint - c);
    paint[side].push_back(total - untilPaint);
  }
  void Report() const {
    Note(
        "screen switch, medians of Kelmora / the same windows by QWidget alone / the bare windows: the call "
        "%.2f / %.2f / %.2f ms, then the window system and the loop until the paint %.2f / %.2f / %.2f ms, "
        "the paint %.2f / %.2f / %.2f ms.",
        Median(call[0]) * 1000, Median(call[1]) * 1000, Median(call[2]) * 1000, Median(wait[0]) * 1000,
        Median(wait[1]) * 1000, Median(wait[2]) * 1000, Median(paint[0]) * 1000, Median(paint[1]) * 1000,
        Median(paint[2]) * 1000);
  }
  // One switch of a side: from one window to the other, timed to the new window drawn.
  std::optional<double> Time(int side, QWidget* to, const std::function<void()>& doSwitch) {
    PaintProbe probe(to);
    const auto start = Clock::now();
    doSwitch();
    const double c = Since(start);
    if (!WaitUntil([&] { return probe.painted; })) return std::nullopt;
    const double total = Since(start);
    Add(side, c, probe.paintedAt, start, total);
    Settle(30);
    return total;
  }
};

// Hides one window and shows another with QWidget alone, waits until it is drawn.
bool HideAndShow(QWidget* from, QWidget* to) {
  PaintProbe probe(to);
  from->hide();
  to->show();
  const bool drawn = WaitUntil([&] { return probe.painted; });
  Settle(30);
  return drawn;
}

Row SwitchRow(std::vector<std::unique_ptr<QMainWindow>>& bare, std::shared_ptr<SwitchParts> parts) {
  Row row{.what = "screen switch between two article screens",
          .target = "at most 1.1x; at most 1.3x against empty windows"};
  // The screen shown now, which the next switch leaves.
  auto onFirst = std::make_shared<bool>(true);
  const auto current = [onFirst]() -> TScreen* { return *onFirst ? static_cast<TScreen*>(Form36) : Form37; };
  const auto other = [onFirst]() -> TScreen* { return *onFirst ? static_cast<TScreen*>(Form37) : Form36; };
  row.sides.push_back({"Kelmora (SwitchScreen)", [=] {
                         TScreen* from = current();
                         TScreen* to = other();
                         *onFirst = !*onFirst;
                         return parts->Time(0, to, [=] { from->SwitchScreen(to->Id()); });
                       }});
  // The same two screens, hidden and shown by Qt alone: no hooks, players or decorations, then
  // put back as they were.
  row.sides.push_back({"the same windows hidden and shown by QWidget alone", [=]() -> std::optional<double> {
                         QWidget* from = current();
                         QWidget* to = other();
                         const auto s = parts->Time(1, to, [=] {
                           from->hide();
                           to->show();
                         });
                         if (!HideAndShow(to, from)) return std::nullopt;
                         return s;
                       }});
  auto bareForward = std::make_shared<bool>(true);
  row.sides.push_back({"hide one empty window, show another", [&bare, bareForward, parts] {
                         QMainWindow* from = bare[*bareForward ? 0 : 1].get();
                         QMainWindow* to = bare[*bareForward ? 1 : 0].get();
                         *bareForward = !*bareForward;
                         return parts->Time(2, to, [=] {
                           from->hide();
                           to->show();
                         });
                       }});
  return row;
}

// The largest figure of the environment screen, its picture a 4000 x 3000 photograph.
const FigureSpec& LargestFigure() {
  const auto& figures = kEnvironmentScreen.figures;
  return *std::max_element(figures.begin(), figures.end(),
                           [](const FigureSpec& a, const FigureSpec& b) { return a.w * a.h < b.w * b.h; });
}

// The viewer redrawing the figure it shows, against a plain label showing the same picture scaled
// once to the same size; and the figure's picture loaded to its shown size, against djpeg
// decoding it at a quarter of its size.
std::vector<Row> FigureRows(const QString& file, QLabel& plain) {
  const FigureSpec& f = LargestFigure();
  Row repaint{.what = "figure repaint: a 4000 x 3000 JPEG in the viewer's " + std::to_string(f.w) + " x " +
                      std::to_string(f.h) + " picture area",
              .target = "at most 1.2x"};
  Row load{.what = "JPEG figure 4000 x 3000, loaded to its shown size",
           .size = Megabytes(QFileInfo(file).size()),
           .target = "at most 1x"};
  TImage* area = AboutBox1->Image1;
  repaint.sides.push_back({"Kelmora (the figure viewer)", [area] {
                             const auto start = Clock::now();
                             area->repaint();
                             return std::optional(Since(start));
                           }});
  repaint.sides.push_back({"a picture scaled once (QLabel with a QPixmap)", [&plain] {
                             const auto start = Clock::now();
                             plain.repaint();
                             return std::optional(Since(start));
                           }});
  load.sides.push_back({"Kelmora (the viewer's picture area)", [area, file]() -> std::optional<double> {
                          const auto start = Clock::now();
                          area->LoadFromFile(file);
                          const double s = Since(start);
                          return area->CurrentImage().isNull() ? std::nullopt : std::optional(s);
                        }});
  if (const std::string djpeg = FindProgram("djpeg"); !djpeg.empty())
    load.sides.push_back({"djpeg -scale 1/4 to /dev/null (a whole process)", [=] {
                            return Seconds(RunProcess({djpeg, "-scale", "1/4", "-outfile", "/dev/null",
                                                       QFileInfo(file).absoluteFilePath().toStdString()},
                                                      {}));
                          }});
  std::vector<Row> rows;
  rows.push_back(std::move(repaint));
  rows.push_back(std::move(load));
  return rows;
}

// A click on an article's name to its text drawn; the second row goes on to the whole text laid
// out, which the first paint does not wait for.
struct DisplayRuns {
  Row drawn, whole;
  // Each run's time to the end of the layout, the warm-up's first.
  std::shared_ptr<std::vector<double>> ownWhole, plainWhole;
  void FillWhole() {
    for (auto [side, v] : {std::pair{&whole.sides[0], ownWhole.get()}, std::pair{&whole.sides[1], plainWhole.get()}})
      if (!v->empty()) side->samples.assign(v->begin() + 1, v->end());
  }
};

DisplayRuns DisplayRows(std::size_t articleRow, const BenchArticle& article, QTextEdit& plain) {
  Row drawn{.what = "article display: a click to the text drawn",
            .size = Megabytes(article.rtf.size()),
            .target = "at most 1.2x"};
  Row whole{
      .what = "article display: a click to the whole text laid out", .size = drawn.size, .target = "(for comparison)"};
  auto ownWhole = std::make_shared<std::vector<double>>(), plainWhole = std::make_shared<std::vector<double>>();
  drawn.sides.push_back({"Kelmora (article list click)", [=]() -> std::optional<double> {
                           QWidget* view = Form36->RichEdit1->viewport();
                           PaintProbe probe(view);
                           const auto start = Clock::now();
                           QTest::mouseClick(Form36->ArticlePanels[articleRow], Qt::LeftButton);
                           if (!WaitUntil([&] { return probe.painted; })) return std::nullopt;
                           const double s = Since(start);
                           Form36->RichEdit1->document()->pageCount();  // lays out the rest
                           ownWhole->push_back(Since(start));
                           Settle(30);
                           return s;
                         }});
  const QString html = article.html;
  drawn.sides.push_back({"plain QTextEdit, setHtml", [=, &plain]() -> std::optional<double> {
                           PaintProbe probe(plain.viewport());
                           const auto start = Clock::now();
                           plain.setHtml(html);
                           if (!WaitUntil([&] { return probe.painted; })) return std::nullopt;
                           const double s = Since(start);
                           plain.document()->pageCount();
                           plainWhole->push_back(Since(start));
                           Settle(30);
                           return s;
                         }});
  whole.sides.push_back({"Kelmora (article list click)", nullptr});
  whole.sides.push_back({"plain QTextEdit, setHtml", nullptr});
  return {std::move(drawn), std::move(whole), ownWhole, plainWhole};
}

bool ParseOptions(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  char* resolved = realpath(argv[1], nullptr);
  if (!resolved) return false;
  o.build = resolved;
  std::free(resolved);
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0)
      o.runs = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--scale") == 0)
      o.scale = std::max(1.0, std::atof(argv[i + 1]));
    else if (std::strcmp(argv[i], "--rows") == 0)
      o.rows = argv[i + 1];
    else
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: %s BUILD_DIR [--runs N] [--scale S] [--rows "
                 "startup,idle,memory,jpeg,load,copy,switch,figure,display]\n",
                 argv[0]);
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (const char* desktop = std::getenv("BENCH_DESKTOP"); desktop && std::getenv("DISPLAY")) o.desktop = desktop;
  const bool onX = !o.desktop.empty();
  const std::string platform = onX ? "xcb" : "offscreen";
  setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  QApplication qt(argc, argv);
  int boxes = 0;
  SetDialogHandler([&boxes](const DialogCall&) {
    ++boxes;
    return int(mrNo);
  });
  QTemporaryDir work;
  if (!work.isValid() || !LinkTree(QString::fromStdString(o.build + "/content-tree"), work.path() + "/tree")) {
    std::fprintf(stderr, "cannot lay out the content tree in %s\n", qPrintable(work.path()));
    return 1;
  }

  // The start-up rows run at the machine's own fonts and at a small fixed set; the switch
  // instructions too.
  std::vector<FontSet> fontSets{MachineFonts(work.path())};
  if (std::optional<FontSet> small = SmallFonts(work.path()))
    fontSets.push_back(std::move(*small));
  else
    Note("No Liberation or DejaVu fonts were found: the start-up rows ran at the machine's own fonts alone.");

  const std::time_t now = std::time(nullptr);
  char date[64];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  // Elapsed times move with what else the machine runs; instruction counts do not.
  const auto loadAverage = [] {
    double load = -1;
    return getloadavg(&load, 1) == 1 ? load : -1;
  };
  const double loadAtStart = loadAverage();
  std::string fontCounts;
  for (const FontSet& fonts : fontSets) fontCounts += (fontCounts.empty() ? "" : "; ") + fonts.Label();
  std::printf("Kelmora benchmark, %s, %ld cores (load average %.1f), %d runs per side, interleaved; %s%s; %s\n\n", date,
              sysconf(_SC_NPROCESSORS_ONLN), loadAtStart, o.runs,
              onX ? ("windows on a private X server: " + o.desktop).c_str() : "windows off-screen",
              o.scale > 1 ? ", sizes reduced" : "", fontCounts.c_str());
  PrintHeader();
  bool allOk = true;
  auto run = [&](Row& row, int runs) {
    if (row.sides.size() < 2) {
      std::printf("| %s | %s | could not be set up |  |  |  |  |  |  |\n", row.what.c_str(), row.size.c_str());
      allOk = false;
      return;
    }
    if (!RunRow(row, runs)) {
      allOk = false;
      Note("%s %s: some runs failed and are left out.", row.what.c_str(), row.size.c_str());
    }
    PrintRow(row);
  };

  for (const FontSet& fonts : fontSets) {
    if (!o.Wants("startup")) break;
    // Short runs: three times as many, for a steadier median.
    const auto cpu = std::make_shared<CpuTimes>();
    Row startup =
        onX ? StartupRow(o, fonts, cpu)
            : Row{.what = "start-up: process start to the first drawing (needs an X server; " + fonts.Label() + ")"};
    run(startup, 3 * o.runs);
    if (onX) NoteStartupCpu(o, fonts, *cpu);
    Row instructions = InstructionsRow(o, platform, work.path(), fonts);
    run(instructions, 1);
  }
  if (o.Wants("idle")) {
    Row idle = onX ? IdleRow(o) : Row{.what = "idle: processor use on the start screen (needs an X server)"};
    run(idle, 1);
  }
  if (o.Wants("memory")) {
    double largestPicture = 0;
    Row memory = MemoryRow(o, platform, largestPicture);
    run(memory, o.runs);
    Note("memory: the largest picture shown is %.1f MiB.", largestPicture / 1048576);
  }
  // A scanned photograph for the JPEG rows, and as the largest figure of the environment screen.
  const QByteArray photo = o.Wants("jpeg") || o.Wants("figure") ? PhotoLikeJpeg() : QByteArray();
  if (o.Wants("jpeg")) {
    Row jpeg = JpegRow(work.path(), photo);
    run(jpeg, o.runs);
  }

  const QFont viewFont(QStringLiteral("MS Sans Serif"), 8);
  std::vector<BenchArticle> articles;
  for (const qsizetype size : {qsizetype(1'000'000 / o.scale), qsizetype(10'000'000 / o.scale)}) {
    if (!o.Wants("load") && !o.Wants("display")) break;
    articles.push_back(MakeBenchArticle(size));
    const QString path = work.path() + QStringLiteral("/article-%1.rtf").arg(size);
    WriteFile(path, articles.back().rtf);
    if (!o.Wants("load")) continue;
    Row load = ArticleLoadRow(articles.back(), path, viewFont);
    run(load, o.runs);
  }
  for (const qsizetype size : {qsizetype((100 << 20) / o.scale), qsizetype((1 << 30) / o.scale)}) {
    if (!o.Wants("copy")) break;
    Row copy = CopyRow(work.path(), size);
    run(copy, o.runs);
  }

  // The tutorial in this process, the two big articles in place of the first two of the
  // environment screen, the photograph in place of its largest figure.
  if (!QDir::setCurrent(work.path() + "/tree")) return 1;
  const auto replace = [](const char* file, const QByteArray& bytes) {
    const QString path = QString::fromLatin1(file).replace(u'\\', u'/');
    QFile::remove(path);
    WriteFile(path, bytes);
    return path;
  };
  for (std::size_t i = 0; i < articles.size(); ++i) replace(kEnvironmentScreen.articles[i].file, articles[i].rtf);
  const QString figure = photo.isEmpty() ? QString() : replace(LargestFigure().file, photo);
  if (o.Wants("switch") || o.Wants("figure") || o.Wants("display")) {
    Tutorial tutorial;
    Form1->SwitchScreen(ScreenId::Form36);
    Settle(200);
    std::vector<std::unique_ptr<QMainWindow>> bare;
    bare.push_back(MakeBareWindow());
    bare.push_back(MakeBareWindow());
    bare[0]->show();
    Settle(200);
    const auto parts = std::make_shared<SwitchParts>();
    Row screenSwitch = SwitchRow(bare, parts);
    if (o.Wants("switch")) {
      run(screenSwitch, 3 * o.runs);
      parts->Report();
      // The peer's windows get as many child widgets as the two screens have, menu bars included.
      const qsizetype first = Form36->findChildren<QWidget*>().size(), second = Form37->findChildren<QWidget*>().size();
      // What the screens' own steps add to Qt's showing of them does not move with the fonts:
      // that column at the machine's fonts alone.
      for (const FontSet& fonts : fontSets) {
        Row instructions =
            SwitchInstructionsRow(o, platform, work.path(), fonts, first, second, &fonts == &fontSets.front());
        run(instructions, 1);
      }
    }
    bare.clear();
    if (Form36->isHidden()) Form37->SwitchScreen(ScreenId::Form36);
    Settle(200);

    if (o.Wants("figure") && !figure.isEmpty()) {
      const FigureSpec& f = LargestFigure();
      ShowFigure(QString::fromUtf8(f.title), figure, f.W, f.H, f.w, f.h);
      QWidget plainWindow;
      plainWindow.resize(AboutBox1->Client()->size());
      plainWindow.move(480, 360);
      QLabel plain(&plainWindow);
      plain.setGeometry(AboutBox1->Image1->geometry());
      plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
      const QRect shown = AboutBox1->Image1->DestRect();
      plain.setPixmap(QPixmap::fromImage(
          QImage::fromData(photo, "JPEG").scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
      plainWindow.show();
      Settle(300);
      for (Row& row : FigureRows(figure, plain)) run(row, 3 * o.runs);
      AboutBox1->Close();
    }

    QTextEdit plain;
    plain.setReadOnly(true);
    plain.setFont(Form36->RichEdit1->font());
    plain.document()->setDefaultFont(Form36->RichEdit1->font());
    plain.setGeometry(800, 100, 465, 321);
    plain.show();
    Settle(200);
    for (std::size_t i = 0; i < articles.size() && o.Wants("display"); ++i) {
      DisplayRuns display = DisplayRows(i, articles[i], plain);
      run(display.drawn, o.runs);
      display.FillWhole();
      PrintRow(display.whole);
    }
  }
  Note("load average over the last minute: %.1f at the start, %.1f at the end.", loadAtStart, loadAverage());
  std::printf("\n");
  for (const std::string& n : notes) std::printf("- %s\n", n.c_str());
  if (boxes) std::printf("- %d message boxes came up during the runs and were answered No.\n", boxes);
  return allOk ? 0 : 1;
}
