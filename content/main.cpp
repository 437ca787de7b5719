// Writes the sample content tree the program reads its pictures, sounds and articles from.
#include "content_writers.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {
void PrintLine(const QString& line) { std::fprintf(stderr, "kelmora-content: %s\n", qPrintable(line)); }
}  // namespace

int main(int argc, char** argv) {
  // Drawing titles needs a GUI application but never a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    PrintLine(QStringLiteral("usage: kelmora-content OUTDIR"));
    return 2;
  }
  const kc::TreeReport report = kc::WriteContentTree(ContentCatalogue(), args[1]);
  for (const QString& warning : report.warnings) PrintLine(QStringLiteral("warning: ") + warning);
  for (const QString& error : report.errors) PrintLine(QStringLiteral("error: ") + error);
  return report.errors.isEmpty() ? 0 : 1;
}
