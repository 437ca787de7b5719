#include "records.h"
#include "controls.h"
#include "forms.h"
#include "frame.h"
#include "grids.h"
#include "media_player.h"
#include "stdctrls.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <vector>

namespace records {
namespace {
struct Named {
  TColor color;
  const char* name;
};
// Plain colours first: a system colour is named only by its own value.
constexpr std::array<Named, 45> kColors{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clCream, "clCream"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
}};

// A colour that only a Qt palette holds, named by the colour it was most likely given: for a
// text the window's text colour or white, for a background the window colours.
QString PaletteColorName(const QColor& c, bool text) {
  static constexpr std::array<TColor, 2> kText{clWindowText, clWhite};
  static constexpr std::array<TColor, 4> kBackground{clWindow, clBtnFace, clScrollBar, clBlack};
  for (const TColor p : text ? std::span<const TColor>(kText) : std::span<const TColor>(kBackground))
    if (ToQColor(p).rgb() == c.rgb()) return ColorName(p);
  for (const Named& n : kColors)
    if (ToQColor(n.color).rgb() == c.rgb()) return QString::fromLatin1(n.name);
  return QStringLiteral("RGB(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QString Bevel(TBevelCut cut) {
  switch (cut) {
    case TBevelCut::bvNone: return QStringLiteral("none");
    case TBevelCut::bvLowered: return QStringLiteral("lowered");
    case TBevelCut::bvRaised: return QStringLiteral("raised");
  }
  return {};
}

QString Align(TAlignment a) {
  switch (a) {
    case TAlignment::taLeftJustify: return QStringLiteral("left");
    case TAlignment::taRightJustify: return QStringLiteral("right");
    case TAlignment::taCenter: return QStringLiteral("centred");
  }
  return {};
}

QString BorderName(TBorderStyle b) {
  switch (b) {
    case TBorderStyle::bsNone: return QStringLiteral("bsNone");
    case TBorderStyle::bsSingle: return QStringLiteral("bsSingle");
    case TBorderStyle::bsSizeable: return QStringLiteral("bsSizeable");
    case TBorderStyle::bsDialog: return QStringLiteral("bsDialog");
    case TBorderStyle::bsToolWindow: return QStringLiteral("bsToolWindow");
  }
  return {};
}

QString IconsText(int icons) {
  QStringList names;
  if (icons & biSystemMenu) names << QStringLiteral("biSystemMenu");
  if (icons & biMinimize) names << QStringLiteral("biMinimize");
  if (icons & biMaximize) names << QStringLiteral("biMaximize");
  return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char('+'));
}

QString PositionText(const TForm* form) {
  switch (form->Position()) {
    case TPosition::poDesigned:
      return QStringLiteral("poDesigned %1,%2").arg(form->DesignedPosition().x()).arg(form->DesignedPosition().y());
    case TPosition::poScreenCenter: return QStringLiteral("poScreenCenter");
    case TPosition::poOwnerFormCenter: return QStringLiteral("poOwnerFormCenter");
  }
  return {};
}

bool IsControl(const QWidget* w) {
  for (const char* kind :
       {"TPanel", "TLabel", "TImage", "TButton", "TGroupBox", "TRichEdit", "TStringGrid", "TCheckBox", "TEdit"})
    if (w->inherits(kind)) return true;
  return false;
}

// The control or form a control lies on; the form's client area counts as the form.
QString ParentName(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<const TForm*>(p) || IsControl(p)) return p->objectName();
  }
  return QStringLiteral("-");
}

QString Place(const QWidget* w) {
  const QRect g = w->geometry();
  return QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// The text colour a Qt control draws with.
QString TextColor(const QWidget* w, QPalette::ColorRole role) {
  return PaletteColorName(w->palette().color(role), true);
}

QString Flags(const QWidget* w) {
  QString flags;
  if (w->isHidden()) flags += QStringLiteral("  hidden");
  if (!w->isEnabled()) flags += QStringLiteral("  disabled");
  if (!w->toolTip().isEmpty()) flags += QStringLiteral("  hint ") + Quoted(w->toolTip());
  return flags;
}

QString ImageFlags(const TImage* image) {
  QStringList flags;
  if (image->Stretch()) flags << QStringLiteral("Stretch");
  if (image->Center()) flags << QStringLiteral("Center");
  if (image->Proportional()) flags << QStringLiteral("Proportional");
  if (image->Transparent()) flags << QStringLiteral("Transparent");
  return flags.isEmpty() ? QString() : QStringLiteral("  ") + flags.join(QLatin1Char(' '));
}

// Names in natural order, Panel2 before Panel10.
bool NaturalLess(const QString& a, const QString& b) {
  static const QCollator collator = [] {
    QCollator c{QLocale::c()};
    c.setNumericMode(true);
    c.setCaseSensitivity(Qt::CaseSensitive);
    return c;
  }();
  const int order = collator.compare(a, b);
  return order != 0 ? order < 0 : a < b;
}
}  // namespace

QString ColorName(TColor color) {
  for (const Named& n : kColors)
    if (n.color == color) return QString::fromLatin1(n.name);
  const TColor rgb = ColorToRGB(color);
  return QStringLiteral("RGB(%1, %2, %3)").arg(rgb & 0xFF).arg((rgb >> 8) & 0xFF).arg((rgb >> 16) & 0xFF);
}

QString FontText(const QFont& font) {
  QString text = Quoted(font.family()) + QStringLiteral(" %1px").arg(font.pixelSize());
  if (font.stretch() != 0 && font.stretch() != 100) text += QStringLiteral(" at %1%").arg(font.stretch());
  if (font.bold()) text += QStringLiteral(" bold");
  if (font.italic()) text += QStringLiteral(" italic");
  if (font.underline()) text += QStringLiteral(" underline");
  return text;
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString WindowsPath(const QString& path) {
  QString p = path;
  if (!p.startsWith(QLatin1Char(':'))) p.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return Quoted(p);
}

QString ControlLine(const QWidget* w) {
  if (!IsControl(w)) return {};
  const QString head = w->objectName() + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className()) +
                       QStringLiteral(" on ") + ParentName(w);
  QString body;
  if (const auto* p = qobject_cast<const TPanel*>(w)) {
    body = QStringLiteral(" at %1  caption %2  colour %3  font %4 %5  bevel %6/%7  %8")
               .arg(Place(w), Quoted(p->Caption()), ColorName(p->Color()), FontText(p->font()),
                    ColorName(p->FontColor()), Bevel(p->BevelOuter()), Bevel(p->BevelInner()), Align(p->Alignment()));
  } else if (const auto* l = qobject_cast<const TLabel*>(w)) {
    const QString size = l->AutoSize() && !l->WordWrap() ? QStringLiteral("auto-size")
                         : l->WordWrap()                 ? QStringLiteral("width %1, word wrap").arg(l->width())
                                                         : QStringLiteral("width %1").arg(l->width());
    body = QStringLiteral(" at %1,%2 %3  caption %4  font %5 %6  %7")
               .arg(w->x())
               .arg(w->y())
               .arg(size, Quoted(l->Caption()), FontText(l->font()), ColorName(l->FontColor()), Align(l->Alignment()));
  } else if (const auto* i = qobject_cast<const TImage*>(w)) {
    body = QStringLiteral(" at %1%2  picture %3")
               .arg(Place(w), ImageFlags(i),
                    i->Empty()
                        ? QStringLiteral("none")
                        : WindowsPath(i->PictureSource()) + (i->Animated() ? QStringLiteral(" animated") : QString()));
  } else if (const auto* b = qobject_cast<const TButton*>(w)) {
    body = QStringLiteral(" at %1  caption %2  font %3 %4")
               .arg(Place(w), Quoted(b->text()), FontText(b->font()), TextColor(w, QPalette::ButtonText));
    if (!b->icon().isNull())
      body += QStringLiteral("  glyph %1x%2").arg(b->iconSize().width()).arg(b->iconSize().height());
    if (const auto* form = qobject_cast<const TForm*>(w->window()); form && form->DefaultButton() == b)
      body += QStringLiteral("  default");
  } else if (const auto* g = qobject_cast<const TGroupBox*>(w)) {
    body =
        QStringLiteral(" at %1  caption %2  colour %3  font %4 %5")
            .arg(Place(w), Quoted(g->Caption()), ColorName(g->Color()), FontText(g->font()), ColorName(g->FontColor()));
  } else if (const auto* r = qobject_cast<const TRichEdit*>(w)) {
    const BevelSpec& bevel = r->Bevel();
    const QString frame =
        bevel.outer == TBevelCut::bvNone && bevel.inner == TBevelCut::bvNone
            ? QStringLiteral("3-D border")
            : QStringLiteral("flat bevel %1/%2 width %3").arg(Bevel(bevel.outer), Bevel(bevel.inner)).arg(bevel.width);
    body =
        QStringLiteral(" at %1  %2  colour %3  font %4 %5  %6%7%8")
            .arg(Place(w),
                 r->FileName().isEmpty() ? QStringLiteral("text ") + Quoted(r->toPlainText().left(40))
                                         : QStringLiteral("file ") + WindowsPath(r->FileName()),
                 PaletteColorName(r->palette().color(QPalette::Base), false), FontText(r->font()),
                 TextColor(w, QPalette::Text), frame, r->isReadOnly() ? QStringLiteral("  read-only") : QString(),
                 r->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? QStringLiteral("  vertical scroll bar always")
                                                                       : QString());
  } else if (const auto* s = qobject_cast<const TStringGrid*>(w)) {
    body = QStringLiteral(" at %1  %2 columns x %3 rows, fixed %4 and %5, cells %6x%7, lines %8  colour %9")
               .arg(Place(w))
               .arg(s->ColCount())
               .arg(s->RowCount())
               .arg(s->FixedCols())
               .arg(s->FixedRows())
               .arg(s->DefaultColWidth())
               .arg(s->DefaultRowHeight())
               .arg(s->GridLineWidth())
               .arg(ColorName(s->Color())) +
           QStringLiteral("  font %1").arg(FontText(s->font()));
  } else if (const auto* c = qobject_cast<const TCheckBox*>(w)) {
    body =
        QStringLiteral(" at %1  caption %2  %3  font %4 %5")
            .arg(Place(w), Quoted(c->Caption()), c->Checked() ? QStringLiteral("ticked") : QStringLiteral("unticked"),
                 FontText(c->font()), TextColor(w, QPalette::WindowText));
  } else if (const auto* e = qobject_cast<const TEdit*>(w)) {
    body = QStringLiteral(" at %1  text %2  colour %3  font %4 %5%6")
               .arg(Place(w), Quoted(e->Text()), ColorName(e->Color()), FontText(e->font()),
                    TextColor(w, QPalette::Text), e->ReadOnly() ? QStringLiteral("  read-only") : QString());
  }
  return head + body + Flags(w);
}

QStringList WindowLines(const TForm* form) {
  QStringList lines;
  lines << QStringLiteral(
               "form %1 %2  caption %3  client %4x%5  border %6  icons %7  colour %8  font %9 %10  position %11")
               .arg(form->objectName(), QString::fromLatin1(form->metaObject()->className()), Quoted(form->Caption()))
               .arg(form->ClientSize().width())
               .arg(form->ClientSize().height())
               .arg(BorderName(form->BorderStyle()), IconsText(form->BorderIcons()), ColorName(form->Color()),
                    FontText(form->font()), TextColor(form, QPalette::WindowText), PositionText(form))
        << (form->Visible() ? QStringLiteral("visible") : QStringLiteral("hidden"));
  if (const QWidget* active = form->ActiveControl())
    lines << QStringLiteral("active control ") + active->objectName();
  else
    lines << QStringLiteral("no active control");

  std::vector<const QWidget*> controls;
  for (const QWidget* w : form->findChildren<QWidget*>())
    if (IsControl(w)) controls.push_back(w);
  std::sort(controls.begin(), controls.end(),
            [](const QWidget* a, const QWidget* b) { return NaturalLess(a->objectName(), b->objectName()); });
  for (const QWidget* w : controls) lines << ControlLine(w);

  // Keyboard order, as Tab walks it.
  QStringList order;
  const QWidget* start = form;
  for (const QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
    if (IsControl(w) && (w->focusPolicy() & Qt::TabFocus) && w->window() == form) order << w->objectName();
  lines << QStringLiteral("tab order: ") + (order.isEmpty() ? QStringLiteral("none") : order.join(QLatin1Char(' ')));

  if (const auto* screen = qobject_cast<const TScreen*>(form)) {
    if (screen->Timer1)
      lines << QStringLiteral("timer Timer1 every %1 ms, %2")
                   .arg(screen->Timer1->Interval())
                   .arg(screen->Timer1->Enabled() ? QStringLiteral("running") : QStringLiteral("stopped"));
    for (const auto* player : {screen->MediaPlayer1.get(), screen->MediaPlayer2.get(), screen->MediaPlayer3.get()})
      if (player)
        lines << QStringLiteral("player %1 file %2 %3")
                     .arg(player->Name(), Quoted(player->FileName),
                          player->IsOpen() ? QStringLiteral("open") : QStringLiteral("closed"));
  }
  return lines;
}

QStringList MenuLines(const TMainMenu* menu) {
  QStringList lines;
  if (!menu) return {QStringLiteral("no menu")};
  for (const auto& item : menu->Items()) {
    lines << QStringLiteral("menu %1 %2%3%4")
                 .arg(item->Name(), Quoted(item->Caption()), item->Enabled() ? QString() : QStringLiteral("  disabled"),
                      item->Bitmap().isEmpty() ? QString() : QStringLiteral("  bitmap ") + item->Bitmap());
    for (const auto& sub : item->Items())
      lines << QStringLiteral("menu %1/%2 %3%4%5")
                   .arg(item->Name(), sub->Name(), Quoted(sub->Caption()),
                        sub->Enabled() ? QString() : QStringLiteral("  disabled"),
                        sub->Bitmap().isEmpty() ? QString() : QStringLiteral("  bitmap ") + sub->Bitmap());
  }
  return lines;
}

QStringList WindowRecord(const QString& header, const QStringList& created, const QString& shownHow,
                         const QStringList& shown, const QStringList& menu) {
  QStringList lines{header, QStringLiteral("[created]")};
  lines << created;
  if (shownHow.isEmpty()) return lines << QStringLiteral("[never shown]");
  lines << QStringLiteral("[shown: %1; the lines that differ]").arg(shownHow);
  for (const QString& line : shown)
    if (!created.contains(line)) lines << line;
  lines << menu;
  return lines;
}

bool Refreshing() { return qEnvironmentVariableIsSet("KELMORA_REFRESH_RECORDS"); }

QString FixturePath(const QString& name) {
  return QDir(QStringLiteral(KELMORA_RECORDS_DIR)).filePath(name + QStringLiteral(".txt"));
}

namespace {
// The lines of B against those of A: "-" only in A, "+" only in B, a line of context around.
QString LineDiff(const QStringList& a, const QStringList& b) {
  const qsizetype n = a.size(), m = b.size();
  // Longest common subsequence from the ends, then a walk from the start.
  std::vector<std::vector<int>> lcs(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1), 0));
  for (qsizetype i = n - 1; i >= 0; --i)
    for (qsizetype j = m - 1; j >= 0; --j)
      lcs[std::size_t(i)][std::size_t(j)] =
          a[i] == b[j] ? lcs[std::size_t(i + 1)][std::size_t(j + 1)] + 1
                       : std::max(lcs[std::size_t(i + 1)][std::size_t(j)], lcs[std::size_t(i)][std::size_t(j + 1)]);
  struct Row {
    char kind;
    QString text;
    qsizetype line;
  };
  std::vector<Row> rows;
  qsizetype i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[i] == b[j]) {
      rows.push_back({' ', b[j], j + 1});
      ++i, ++j;
    } else if (i < n &&
               (j == m || lcs[std::size_t(i + 1)][std::size_t(j)] >= lcs[std::size_t(i)][std::size_t(j + 1)])) {
      rows.push_back({'-', a[i], i + 1});
      ++i;
    } else {
      rows.push_back({'+', b[j], j + 1});
      ++j;
    }
  }
  QString out;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const bool near = (k > 0 && rows[k - 1].kind != ' ') || (k + 1 < rows.size() && rows[k + 1].kind != ' ');
    if (rows[k].kind == ' ' && !near) continue;
    if (rows[k].kind == ' ' && k > 0 && rows[k - 1].kind == ' ') out += QStringLiteral("  ...\n");
    out += QStringLiteral("%1 %2| %3\n").arg(QLatin1Char(rows[k].kind)).arg(rows[k].line, 4).arg(rows[k].text);
  }
  return out;
}
}  // namespace

QString CompareWithFixture(const QString& name, const QStringList& lines) {
  const QString path = FixturePath(name);
  const QString actual = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
  if (Refreshing()) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(actual.toUtf8()) < 0)
      return QStringLiteral("cannot write ") + path;
    return {};
  }
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("no fixture ") + path;
  const QString expected = QString::fromUtf8(in.readAll());
  if (expected == actual) return {};
  QStringList want = expected.split(QLatin1Char('\n'));
  QStringList got = actual.split(QLatin1Char('\n'));
  return QStringLiteral("%1 differs from the running program (- the fixture's line, + the program's):\n%2")
      .arg(path, LineDiff(want, got));
}

}  // namespace records
