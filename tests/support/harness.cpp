#include "harness.h"
#include "Kelmora.h"
#include "KelTop03.h"
#include "frame.h"
#include "processes.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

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
  ok_ = dir_.isValid() && CopyTree(GeneratedTree(), dir_.path()) && QDir::setCurrent(dir_.path());
}

ContentTree::~ContentTree() { QDir::setCurrent(previous_); }

QString ContentTree::Path(const QString& relative) const {
  QString local = relative;
  local.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return dir_.filePath(local);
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
