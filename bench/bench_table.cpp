// The tutorial's costs a pupil meets, each against its peer in the same run, as a table of
// ratios (Markdown, as the README shows it).
//   bench_table BUILD_DIR [--runs N] [--scale S] [--rows startup,memory,jpeg,load,copy,switch,display]
// --scale divides every file size (articles, copies) by S, for a quick look; the default sizes
// are the ones the table is judged at. Runs under a private X server with a window manager when
// Xvfb and openbox are installed (what a pupil sees), otherwise off-screen.
#include "KelPict.h"
#include "KelJazik.h"
#include "KelLogo.h"
#include "KelSreda.h"
#include "Kelmora.h"
#include "application.h"
#include "bare_window.h"
#include "bench_article.h"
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
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Options {
  std::string build;
  int runs = 9;
  double scale = 1;
  std::string rows = "all";  // or some of: startup,memory,jpeg,load,copy,switch,display
  bool Wants(const std::string& row) const {
    return rows == "all" || ("," + rows + ",").find("," + row + ",") != std::string::npos;
  }
};

// A private X server with openbox, stopped when the bench ends, also by Ctrl-C or a kill.
pid_t backgroundPids[2] = {-1, -1};
extern "C" void StopDesktopAndLeave(int signal) {
  for (pid_t pid : backgroundPids)
    if (pid > 0) kill(pid, SIGTERM);
  _exit(128 + signal);
}

class Desktop {
 public:
  ~Desktop() {
    StopBackground(wm_);
    StopBackground(server_);
  }
  bool Start() {
    const std::string xvfb = FindProgram("Xvfb"), openbox = FindProgram("openbox"), xprop = FindProgram("xprop");
    if (xvfb.empty() || openbox.empty() || xprop.empty()) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    std::signal(SIGINT, StopDesktopAndLeave);
    std::signal(SIGTERM, StopDesktopAndLeave);
    server_ = backgroundPids[0] =
        StartBackground({xvfb, "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (server_ > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    wm_ = backgroundPids[1] = StartBackground({openbox});
    for (int i = 0; i < 100; ++i) {
      const ProcessRun r = RunProcess({xprop, "-root", "_NET_SUPPORTING_WM_CHECK"}, {.untilFirstLine = true});
      if (r.firstLine.find("window id") != std::string::npos) return true;
      usleep(100'000);
    }
    return false;
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t server_ = -1, wm_ = -1;
  std::string display_;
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
  if (bytes >= 1 << 30 && bytes % (1 << 30) == 0) std::snprintf(text, sizeof text, "%lld GiB", (long long)(bytes >> 30));
  else if (bytes >= 1 << 20 && bytes % (1 << 20) == 0) std::snprintf(text, sizeof text, "%lld MiB", (long long)(bytes >> 20));
  else std::snprintf(text, sizeof text, "%.3g MB", bytes / 1e6);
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

std::vector<std::string> ChildEnv(const std::string& platform) {
  return {"QT_QPA_PLATFORM=" + platform, "SDL_AUDIODRIVER=dummy"};
}

// Each side's processor time too, which a busy machine moves less than the elapsed time.
Row StartupRow(const Options& o, const std::string& platform, const std::string& label,
               std::shared_ptr<std::array<std::vector<double>, 2>> cpu) {
  const std::string tree = o.build + "/content-tree";
  ProcessOptions options{.workdir = tree, .env = ChildEnv(platform), .untilFirstLine = true};
  Row row{.what = "start-up to the start screen drawn and idle (" + label + ")",
          .target = platform == "xcb" ? "at most 1.3x" : "(for comparison)"};
  for (const auto& [name, program] : {std::pair{"Kelmora", "kelmora_first_idle"},
                                      std::pair{"bare QMainWindow 792 x 546 with a menu bar", "bare_first_idle"}}) {
    const int side = int(row.sides.size());
    row.sides.push_back({name, [=, program = std::string(program)] {
                           const ProcessRun r = RunProcess({o.build + "/bench/" + program}, options);
                           (*cpu)[side].push_back(r.cpuSeconds);
                           return Seconds(r);
                         }});
  }
  return row;
}

Row MemoryRow(const Options& o, const std::string& platform, double& largestPicture) {
  const std::string tree = o.build + "/content-tree";
  ProcessOptions options{.workdir = tree, .env = ChildEnv(platform), .untilFirstLine = true};
  Row row{.what = "memory: peak resident after every screen and a figure on each", .target = "at most 2x + largest picture",
          .memory = true};
  row.sides.push_back({"Kelmora", [=, &largestPicture]() -> std::optional<double> {
                         const ProcessRun r = RunProcess({o.build + "/bench/kelmora_first_idle", "tour"}, options);
                         if (!r.ok) return std::nullopt;
                         largestPicture = std::atof(r.firstLine.c_str() + std::strlen("idle "));
                         return double(r.peakKiB);
                       }});
  row.sides.push_back({"the bare program after start-up", [=]() -> std::optional<double> {
                         const ProcessRun r = RunProcess({o.build + "/bench/bare_first_idle"}, options);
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

Row JpegRow(const QString& dir) {
  Row row{.what = "JPEG figure 4000 x 3000", .target = "at most 1x QImage"};
  const QByteArray bytes = PhotoLikeJpeg();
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
    row.sides.push_back({"djpeg to /dev/null (a whole process)",
                         [=] { return Seconds(RunProcess({djpeg, "-outfile", "/dev/null", path}, {})); }});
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
  Note("JPEG: filling a fresh 4000 x 3000 RGB888 image (36 MB, first touch of every page) takes %.1f ms, "
       "filling the same image again %.1f ms.", Median(fresh) * 1000, Median(reused) * 1000);
  return row;
}

Row ArticleLoadRow(const BenchArticle& article, const QString& path, const QFont& font) {
  Row row{.what = "article load: RTF into a document", .size = Megabytes(article.rtf.size()),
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
    row.sides.push_back({"unrtf --html (a whole process)",
                         [=] { return Seconds(RunProcess({unrtf, "--html", path.toStdString()}, {})); }});
  return row;
}

Row CopyRow(const QString& dir, qsizetype bytes) {
  Row row{.what = "copy: one exercise file", .size = Megabytes(bytes), .target = "at least 0.9x throughput",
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
  row.sides.push_back({"cp on the same file system", [=]() -> std::optional<double> {
                         const ProcessRun r = RunProcess({FindProgram("cp"), source.toStdString(), target.toStdString()}, {});
                         QFile::remove(target);
                         return Seconds(r);
                       }});
  // Like for like with a routine that puts its copy on the disk before it says "copied".
  if (const std::string sync = FindProgram("sync"); !sync.empty())
    row.sides.push_back({"cp, then sync -d of the copy", [=]() -> std::optional<double> {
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
  std::vector<double> call[2], wait[2], paint[2];
  void Add(int side, double c, Clock::time_point paintedAt, Clock::time_point start, double total) {
    const double untilPaint = std::chrono::duration<double>(paintedAt - start).count();
    call[side].push_back(c);
    wait[side].push_back(untilPaint - c);
    paint[side].push_back(total - untilPaint);
  }
  void Report() const {
    Note("screen switch, medians of Kelmora / the bare windows: the call %.2f / %.2f ms, then the window system "
         "and the loop until the paint %.2f / %.2f ms, the paint %.2f / %.2f ms.",
         Median(call[0]) * 1000, Median(call[1]) * 1000, Median(wait[0]) * 1000, Median(wait[1]) * 1000,
         Median(paint[0]) * 1000, Median(paint[1]) * 1000);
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

Row SwitchRow(std::vector<std::unique_ptr<QMainWindow>>& bare, std::shared_ptr<SwitchParts> parts) {
  Row row{.what = "screen switch between two article screens", .target = "at most 1x"};
  auto forward = std::make_shared<bool>(true);
  row.sides.push_back({"Kelmora (SwitchScreen)", [forward, parts] {
                         TScreen* from = *forward ? static_cast<TScreen*>(Form36) : Form37;
                         TScreen* to = *forward ? static_cast<TScreen*>(Form37) : Form36;
                         *forward = !*forward;
                         return parts->Time(0, to, [=] { from->SwitchScreen(to->Id()); });
                       }});
  auto bareForward = std::make_shared<bool>(true);
  row.sides.push_back({"hide one bare window, show another", [&bare, bareForward, parts] {
                         QMainWindow* from = bare[*bareForward ? 0 : 1].get();
                         QMainWindow* to = bare[*bareForward ? 1 : 0].get();
                         *bareForward = !*bareForward;
                         return parts->Time(1, to, [=] {
                           from->hide();
                           to->show();
                         });
                       }});
  return row;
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
  Row drawn{.what = "article display: a click to the text drawn", .size = Megabytes(article.rtf.size()),
            .target = "at most 1.2x"};
  Row whole{.what = "article display: a click to the whole text laid out", .size = drawn.size,
            .target = "(for comparison)"};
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
    if (std::strcmp(argv[i], "--runs") == 0) o.runs = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--scale") == 0) o.scale = std::max(1.0, std::atof(argv[i + 1]));
    else if (std::strcmp(argv[i], "--rows") == 0) o.rows = argv[i + 1];
    else return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s BUILD_DIR [--runs N] [--scale S] [--rows startup,memory,jpeg,load,copy,switch,display]\n",
                 argv[0]);
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Desktop desktop;
  const bool onX = desktop.Start();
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

  const std::time_t now = std::time(nullptr);
  char date[64];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  std::printf("Kelmora benchmark, %s, %ld cores, %d runs per side, interleaved; %s%s\n\n", date,
              sysconf(_SC_NPROCESSORS_ONLN), o.runs,
              onX ? "windows on a private X server with openbox" : "off-screen (no Xvfb/openbox found)",
              o.scale > 1 ? ", sizes reduced" : "");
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

  if (o.Wants("startup")) {
    // Short runs: three times as many, for a steadier median.
    for (const std::string& p : onX ? std::vector<std::string>{platform, "offscreen"} : std::vector{platform}) {
      const auto cpu = std::make_shared<std::array<std::vector<double>, 2>>();
      Row startup = StartupRow(o, p, p == "xcb" ? "Xvfb + openbox" : "off-screen", cpu);
      run(startup, 3 * o.runs);
      Note("start-up (%s): processor time to the exit, median of Kelmora %.1f ms, of the bare program %.1f ms (%.2fx).",
           p == "xcb" ? "Xvfb + openbox" : "off-screen", Median((*cpu)[0]) * 1000, Median((*cpu)[1]) * 1000,
           Median((*cpu)[0]) / Median((*cpu)[1]));
    }
  }
  if (o.Wants("memory")) {
    double largestPicture = 0;
    Row memory = MemoryRow(o, platform, largestPicture);
    run(memory, o.runs);
    const double bare = Median(memory.sides[1].samples), own = Median(memory.sides[0].samples);
    Note("memory: the largest picture shown is %.1f MiB; the budget 2 x bare + picture is %.1f MiB, Kelmora peaks "
         "at %.1f MiB.", largestPicture / 1048576, (2 * bare * 1024 + largestPicture) / 1048576, own / 1024);
  }
  if (o.Wants("jpeg")) {
    Row jpeg = JpegRow(work.path());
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
  // environment screen.
  if (!QDir::setCurrent(work.path() + "/tree")) return 1;
  for (std::size_t i = 0; i < articles.size(); ++i) {
    const QString file = QString::fromLatin1(kEnvironmentScreen.articles[i].file).replace(u'\\', u'/');
    QFile::remove(file);
    WriteFile(file, articles[i].rtf);
  }
  if (o.Wants("switch") || o.Wants("display")) {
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
    }
    bare.clear();
    if (Form36->isHidden()) Form37->SwitchScreen(ScreenId::Form36);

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
  std::printf("\n");
  for (const std::string& n : notes) std::printf("- %s\n", n.c_str());
  if (boxes) std::printf("- %d message boxes came up during the runs and were answered No.\n", boxes);
  return allOk ? 0 : 1;
}
