#include "harness.h"
#include "Kelmora.h"
#include "KelTop03.h"
#include "frame.h"
#include "processes.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

DialogRecorder::DialogRecorder() {
  SetDialogHandler([this](const DialogCall& call) {
    calls.push_back({call.kind, call.caption, call.text});
    if (call.kind != DialogCall::Confirmation) return int(mrOk);
    if (answers.empty()) return int(mrNo);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  });
}

DialogRecorder::~DialogRecorder() { SetDialogHandler({}); }

QStringList DialogRecorder::Errors() const {
  QStringList errors;
  for (const auto& call : calls)
    if (call.kind == DialogCall::Error) errors << call.text;
  return errors;
}

QString GeneratedTree() {
  const QString bin = qEnvironmentVariable("KELMORA_BIN_DIR");
  return QDir(bin.isEmpty() ? QStringLiteral(".") : bin).filePath(QStringLiteral("content-tree"));
}

namespace {
// The generated tree by relative path: its folders, and the file each link names.
struct Layout {
  std::set<std::string> folders;
  std::map<std::string, std::string> files;
};

std::string Encoded(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool ReadLayout(const QString& from, Layout& layout) {
  QDir source(from);
  if (!source.exists()) return false;
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const std::string relative = Encoded(source.relativeFilePath(file));
    layout.files[relative] = Encoded(QFileInfo(file).absoluteFilePath());
    for (auto slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1))
      layout.folders.insert(relative.substr(0, slash));
  }
  return !layout.files.empty();
}

// Opens folder NAME of DIR, giving its owner back the permissions a test may have taken away.
int OpenFolder(int dir, const char* name, mode_t mode) {
  if ((mode & S_IRWXU) != S_IRWXU) ::fchmodat(dir, name, (mode & 07777) | S_IRWXU, 0);
  return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// An entry of a folder: its name and, where the file system tells it, its kind (DT_LNK, ...).
struct Entry {
  std::string name;
  unsigned char type;
};

// Calls EACH with every entry of the open folder FD, which it closes. The entries are read into a
// buffer on the stack: a folder stream's buffer from the heap for each of the tree's hundred
// folders, fresh pages each under the address sanitizer, would cost more than the walk.
template <class Each>
bool ForEntries(int fd, Each each) {
  if (fd < 0) return false;
  alignas(dirent64) char buffer[16 * 1024];
  std::vector<Entry> entries;
  bool ok = true;
  for (;;) {
    const long read = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (read <= 0) {
      ok = read == 0;
      break;
    }
    for (long at = 0; at < read;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        entries.push_back({entry->d_name, entry->d_type});
      at += entry->d_reclen;
    }
  }
  for (const Entry& entry : entries) ok = each(fd, entry) && ok;
  ::close(fd);
  return ok;
}

// Removes NAME of DIR with all it holds; links are removed, never followed.
bool RemoveAll(int dir, const std::string& name) {
  struct stat info {};
  if (::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return ::unlinkat(dir, name.c_str(), 0) == 0;
  const int fd = OpenFolder(dir, name.c_str(), info.st_mode);
  if (fd < 0) return false;
  ForEntries(fd, [](int inside, const Entry& entry) { return RemoveAll(inside, entry.name); });
  return ::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0;
}

// Keeps in the open folder FD (RELATIVE in the tree) what LAYOUT has, noting each folder and
// link kept in KEPT, and removes everything else: files written, links replaced, folders made
// or renamed.
bool Prune(int fd, const std::string& relative, const Layout& layout, std::set<std::string>& kept) {
  return ForEntries(fd, [&](int dir, const Entry& entry) {
    const char* name = entry.name.c_str();
    const std::string path = relative.empty() ? entry.name : relative + '/' + entry.name;
    unsigned char type = entry.type;
    mode_t mode = 0;
    if (type == DT_UNKNOWN || type == DT_DIR) {
      struct stat info {};
      if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
      type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
      mode = info.st_mode;
    }
    if (type == DT_LNK)
      if (const auto file = layout.files.find(path); file != layout.files.end()) {
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(dir, name, target, sizeof target);
        if (length >= 0 && std::string_view(target, std::size_t(length)) == file->second) {
          kept.insert(path);
          return true;
        }
      }
    if (type == DT_DIR && layout.folders.count(path)) {
      const int inside = OpenFolder(dir, name, mode);
      if (inside < 0 || !Prune(inside, path, layout, kept)) return false;
      kept.insert(path);
      return true;
    }
    return RemoveAll(dir, entry.name);
  });
}

// The generated tree as links in a temporary folder, made once for the whole suite and put back
// as it was for each ContentTree after the first: making and removing the five hundred links for
// every test case would cost a suite more than the tutorial that each case starts.
class LinkedTree {
 public:
  // The tree, as the build made it; null while another ContentTree holds it.
  static LinkedTree* Take() {
    LinkedTree& tree = Instance();
    if (tree.taken_ || !tree.Restore()) return nullptr;
    tree.taken_ = true;
    return &tree;
  }
  static void Give() { Instance().taken_ = false; }
  QString Root() const { return dir_.path(); }

 private:
  static LinkedTree& Instance() {
    static LinkedTree tree;
    return tree;
  }
  LinkedTree() : made_(dir_.isValid() && ReadLayout(GeneratedTree(), layout_)) {}
  ~LinkedTree() { Restore(); }  // whatever a test locked away, so that the folder can go

  bool Restore() {
    if (!made_) return false;
    const std::string root = Encoded(dir_.path());
    std::set<std::string> kept;
    if (!Prune(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), {}, layout_, kept)) return false;
    for (const std::string& folder : layout_.folders)  // each after the folder it lies in
      if (!kept.count(folder) && ::mkdir((root + '/' + folder).c_str(), 0755) != 0) return false;
    for (const auto& [relative, target] : layout_.files)
      if (!kept.count(relative) && ::symlink(target.c_str(), (root + '/' + relative).c_str()) != 0) return false;
    return true;
  }

  QTemporaryDir dir_;
  Layout layout_;
  bool made_;
  bool taken_ = false;
};

// A tree of its own, for a ContentTree made while another one lives.
bool CopyTree(const QString& from, const QString& to) {
  QDir source(from);
  if (!source.exists()) return false;
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + QLatin1Char('/') + source.relativeFilePath(file);
    QDir().mkpath(QFileInfo(target).path());
    // Links, not copies: a test that damages a file replaces its link and leaves the tree alone.
    if (!QFile::link(QFileInfo(file).absoluteFilePath(), target)) return false;
  }
  return true;
}
}  // namespace

ContentTree::ContentTree() : previous_(QDir::currentPath()) {
  if (LinkedTree* tree = LinkedTree::Take()) {
    shared_ = true;
    root_ = tree->Root();
    ok_ = true;
  } else {
    own_.emplace();
    root_ = own_->path();
    ok_ = own_->isValid() && CopyTree(GeneratedTree(), root_);
  }
  ok_ = ok_ && QDir::setCurrent(root_);
}

ContentTree::~ContentTree() {
  QDir::setCurrent(previous_);
  if (shared_) LinkedTree::Give();
}

QString ContentTree::Path(const QString& relative) const {
  QString local = relative;
  local.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir(root_).filePath(local);
}

bool ContentTree::Remove(const QString& relative) {
  const QString path = Path(relative);
  return QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
}

bool ContentTree::Write(const QString& relative, const QByteArray& bytes) { return WriteFile(Path(relative), bytes); }

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile::remove(path);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

PrivateHome::PrivateHome() : previous_(qgetenv("HOME")) {
  if (isValid()) qputenv("HOME", path().toLocal8Bit());
}

PrivateHome::~PrivateHome() { qputenv("HOME", previous_); }

ProgramRecorder::ProgramRecorder() {
  kp::SetProgramStarter([this](const QString& path) {
    started << path;
    return true;
  });
}

ProgramRecorder::~ProgramRecorder() { kp::SetProgramStarter({}); }

void ForgetExercises() {
  ExerciseFlags.fill(false);
  SampleProgramFlags.fill(false);
}

bool ExerciseSandbox::EnterSandbox() {
  ForgetExercises();
  programs_.emplace();
  return tree_.emplace().Ok() && home_.emplace().isValid();
}

void ExerciseSandbox::LeaveSandbox() {
  programs_.reset();
  home_.reset();
  tree_.reset();
}

Tutorial::Tutorial(bool showMainForm) : app_(std::make_unique<TApplication>()) {
  kp::EnableEventLog(true);
  kp::ClearEventLog();
  StartKelmora(*app_);
  if (showMainForm) app_->ShowMainForm();
}

Tutorial::~Tutorial() {
  app_->DestroyForms();
  app_.reset();
  kp::EnableEventLog(false);
  kp::ClearEventLog();
}

#include "controls.h"
#include "forms.h"

QStringList FormEvents() {
  QStringList events;
  for (const QString& line : kp::EventLog())
    if (line.startsWith(QLatin1String("Form")) || line.startsWith(QLatin1String("AboutBox"))) events << line;
  return events;
}

QStringList PlayerEvents() {
  QStringList events;
  for (const QString& line : kp::EventLog())
    if (line.startsWith(QLatin1String("MediaPlayer"))) events << line;
  return events;
}

QStringList VisibleForms(const TApplication& app) {
  QStringList names;
  for (TForm* form : app.Forms())
    if (form->Visible()) names << form->Name();
  return names;
}
