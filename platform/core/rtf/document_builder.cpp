#include "document_builder.h"

#include "codepages.h"
#include "rtf_reader.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kp::rtf {
namespace {

// Keeps out what QTextDocument treats as structure or cannot hold: C0 controls but tab,
// paragraph separators, frame markers, object replacement characters, lone surrogates.
void Sanitize(QString& s, RtfWork& work) {
  QChar* d = s.data();
  const qsizetype n = s.size();
  work.scanned += n;
  qsizetype w = 0;
  for (qsizetype r = 0; r < n; ++r) {
    char16_t c = d[r].unicode();
    if (c < 0x20 && c != '\t') continue;
    if (c == 0xFDD0 || c == 0xFDD1) continue;
    if (c == 0x2029)
      c = 0x2028;
    else if (c == 0xFFFC)
      c = 0xFFFD;
    else if (QChar::isHighSurrogate(c)) {
      if (r + 1 < n && d[r + 1].isLowSurrogate()) {
        d[w++] = QChar(c);
        d[w++] = d[++r];
        continue;
      }
      c = 0xFFFD;
    } else if (QChar::isLowSurrogate(c)) {
      c = 0xFFFD;
    }
    d[w++] = QChar(c);
  }
  s.resize(w);
}

}  // namespace

namespace {

void SetFamilies(QTextCharFormat& f, const QStringList& families) {
  f.setFontFamilies(families);
  SetDistinctHash(f, families.join(QLatin1Char('\n')));
}

}  // namespace

// ---- formats

namespace {

constexpr qreal kPixelsPerTwip = 1.0 / 15.0;  // at 96 dpi
// Default stops written out per paragraph, where Qt's own would stand elsewhere; past them the
// document's distance goes on from the last.
constexpr int kMaxDefaultStops = 64;

// The indents as drawn: no line starts left of the text's edge, and none ends right of it.
struct Indents {
  int left, right, first;  // twips
};
Indents DrawnIndents(const ParaState& ps) {
  const int left = std::max(ps.left, 0);
  return {.left = left, .right = std::max(ps.right, 0), .first = std::max(ps.first, -left)};
}

void SetLineSpacing(QTextBlockFormat& f, const ParaState& ps) {
  if (ps.lineSpacing == 0) return;
  if (ps.lineMultiple && ps.lineSpacing > 0) {  // in 240ths of a single line: \sl276\slmult1 is 1.15 lines
    if (ps.lineSpacing != 240) f.setLineHeight(ps.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
  } else if (ps.lineSpacing > 0) {
    f.setLineHeight(ps.lineSpacing * kPixelsPerTwip, QTextBlockFormat::MinimumHeight);
  } else {
    f.setLineHeight(-ps.lineSpacing * kPixelsPerTwip, QTextBlockFormat::FixedHeight);
  }
}

QTextOption::Tab QtTab(qreal position, TabStop::Kind kind) {
  static constexpr QTextOption::TabType kTypes[] = {QTextOption::LeftTab, QTextOption::CenterTab, QTextOption::RightTab,
                                                    QTextOption::DelimiterTab};
  return QTextOption::Tab(position, kTypes[kind & 3], kind == TabStop::Decimal ? QChar(u'.') : QChar());
}

}  // namespace

// RTF measures stops from the left edge of the text, Qt from where the line starts: the stops
// are written for the first line, where tabs stand (a list's number, a table of contents).
// A hanging indent is a stop of its own, where a list's text lines up with its wrapped lines.
// Right, centred and decimal stops beyond the text's right edge stand at that edge, as a
// page's right margin does in a narrower view (a pixel inside it: Qt may end the text a pixel
// past its stop, which would break the line).
std::vector<Formats::Stop> Formats::firstLineStops(const ParaState& ps) const {
  const Indents in = DrawnIndents(ps);
  const qreal start = (in.left + in.first) * kPixelsPerTwip;
  const qreal rightEdge = textWidth_ > 0 ? textWidth_ - in.right * kPixelsPerTwip : 0;
  std::vector<Stop> out;
  if (ps.tabs != TabStops::kNone) {
    for (const TabStop& stop : tables_.tabs.stops(ps.tabs)) {
      qreal at = stop.position * kPixelsPerTwip;
      if (stop.kind != TabStop::Left && rightEdge - 1 > start && at > rightEdge - 1) at = rightEdge - 1;
      if (at > start) out.push_back({at - start, stop});
    }
  }
  if (in.first < 0) out.push_back({-in.first * kPixelsPerTwip, TabStop{.position = in.left}});
  // std::ranges::unique's subrange is beyond clang 14 with libstdc++ 12, which the fuzz build uses
  std::stable_sort(out.begin(), out.end(), [](const Stop& a, const Stop& b) { return a.position < b.position; });
  out.erase(std::unique(out.begin(), out.end(), [](const Stop& a, const Stop& b) { return a.position == b.position; }),
            out.end());
  return out;
}

TabStop::Leader Formats::leader(const ParaState& ps, int index) const {
  if (!tables_.tabs.hasLeader(ps.tabs)) return TabStop::NoLeader;
  const std::vector<Stop> stops = firstLineStops(ps);
  return index >= 0 && index < qsizetype(stops.size()) ? stops[size_t(index)].stop.leader : TabStop::NoLeader;
}

bool Formats::offTheGrid(const ParaState& ps) const {
  const Indents in = DrawnIndents(ps);
  return (in.left + in.first) % std::max(1, tables_.defaultTab) != 0;
}

QTextBlockFormat Formats::block(const ParaState& ps, bool tabbed) {
  if (defaultTab_ != tables_.defaultTab) {
    for (auto& cache : blocks_) cache.clear();
    defaultTab_ = tables_.defaultTab;
  }
  // paragraphs alternate between a handful of formats too, a table's cells and the text around them
  QHash<ParaState, QTextBlockFormat>& cache = blocks_[tabbed ? 1 : 0];
  if (const auto it = cache.constFind(ps); it != cache.cend()) return *it;
  static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
  QTextBlockFormat f;
  f.setAlignment(kAlign[ps.align & 3]);
  const Indents in = DrawnIndents(ps);
  f.setLeftMargin(in.left * kPixelsPerTwip);
  f.setRightMargin(in.right * kPixelsPerTwip);
  f.setTextIndent(in.first * kPixelsPerTwip);
  f.setTopMargin(ps.before * kPixelsPerTwip);
  f.setBottomMargin(ps.after * kPixelsPerTwip);
  SetLineSpacing(f, ps);

  // Past its last stop, Qt goes on with the document's default stops from where the line starts;
  // a paragraph whose first line starts off their grid, and that holds a tab, gets them written
  // out on the grid of the text's left edge (only then: each written stop is kept in the format).
  const std::vector<Stop> stops = firstLineStops(ps);
  QList<QTextOption::Tab> tabs;
  for (const Stop& s : stops) tabs.append(QtTab(s.position, s.stop.kind));
  if (tabbed && offTheGrid(ps)) {
    const qreal start = (in.left + in.first) * kPixelsPerTwip;
    const qreal last = start + (stops.empty() ? 0 : stops.back().position);
    const qreal limit = textWidth_ > 0 ? textWidth_ : kMaxTwips * kPixelsPerTwip;
    const qreal step = std::max(1, tables_.defaultTab) * kPixelsPerTwip;
    for (qreal at = (std::floor(last / step) + 1) * step; at <= limit && tabs.size() < kMaxTabStops + kMaxDefaultStops;
         at += step)
      tabs.append(QtTab(at - start, TabStop::Left));
  }
  if (!tabs.isEmpty()) {
    f.setTabPositions(tabs);
    QString key;
    for (const QTextOption::Tab& tab : tabs) key += QString::number(tab.position) + QChar(u'a' + tab.type);
    SetDistinctHash(f, key);
  }
  ++work_.blockFormats;
  if (cache.size() >= kCacheSize) cache.clear();
  cache.insert(ps, f);
  return f;
}

QTextCharFormat Formats::character(const CharState& cs) {
  // documents alternate between a handful of formats; rebuilding each is the costly part
  if (generation_ != tables_.generation) {
    chars_.clear();
    generation_ = tables_.generation;
  }
  if (const auto it = chars_.constFind(cs); it != chars_.cend()) return *it;
  QTextCharFormat f;
  if (const RtfFace* face = tables_.fonts.face(cs.font >= 0 ? cs.font : tables_.deff, tables_.codePage)) {
    SetFamilies(f, face->families);
    f.setFontStretch(face->stretch);
  } else {
    SetFamilies(f, defaultFamilies_);
  }
  f.setFontPointSize(cs.halfPoints / 2.0);
  f.setFontWeight(cs.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(cs.italic);
  f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(cs.underline));
  f.setFontStrikeOut(cs.strike);
  if (const QColor c = tables_.colors.at(cs.fg); c.isValid()) f.setForeground(c);
  if (const QColor c = tables_.colors.at(cs.bg); c.isValid()) f.setBackground(c);
  if (cs.vertical == 1)
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  else if (cs.vertical == 2)
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (cs.caps == 1)
    f.setFontCapitalization(QFont::AllUppercase);
  else if (cs.caps == 2)
    f.setFontCapitalization(QFont::SmallCaps);
  if (cs.link >= 0 && cs.link < qsizetype(tables_.links.size())) {
    f.setAnchor(true);
    f.setAnchorHref(tables_.links[size_t(cs.link)]);
  }
  ++work_.charFormats;
  if (chars_.size() >= kCacheSize) chars_.clear();
  chars_.insert(cs, f);
  return f;
}

// ---- the document

namespace {

// The width the text is laid out in, when the document has one; 0 for none.
qreal TextWidth(const QTextDocument& doc) {
  return doc.textWidth() > 0 ? std::max<qreal>(1, doc.textWidth() - 2 * doc.documentMargin()) : 0;
}

}  // namespace

DocumentBuilder::DocumentBuilder(QTextDocument& doc, DocumentTables& tables, QStringList defaultFamilies, RtfWork& work)
    : doc_(doc),
      tables_(tables),
      work_(work),
      textWidth_(TextWidth(doc)),
      cur_(&doc),
      docOut_(cur_, tables.colors, textWidth_, work),
      formats_(tables, std::move(defaultFamilies), textWidth_, work) {}

DocumentBuilder::~DocumentBuilder() = default;

void DocumentBuilder::begin() {
  // Cleared inside the edit block, the document sees one change from empty to whole, as
  // with setHtml; its layout then lays out what is shown first and the rest when idle,
  // where a change that also touched the old content is laid out all at once.
  cur_.beginEditBlock();
  doc_.clear();
  defaultTabChanged();
}

void DocumentBuilder::defaultTabChanged() {
  QTextOption option = doc_.defaultTextOption();
  const qreal distance = tables_.defaultTab * kPixelsPerTwip;
  if (option.tabStopDistance() == distance) return;
  option.setTabStopDistance(distance);
  doc_.setDefaultTextOption(option);
}

void DocumentBuilder::end() { cur_.endEditBlock(); }

void DocumentBuilder::text(const Group& g, const unsigned char* s, qsizetype len, int cp) {
  enterDepth(g, g.para.tableDepth());
  work_.scanned += len;
  qsizetype i = 0;
  while (i < len) {
    qsizetype j = i;
    while (j < len && s[j] >= 0x20) ++j;
    if (j > i) appendBytes(g, s + i, j - i, cp);
    if (j < len) {
      if (s[j] == '\t') character(g, '\t');
      ++j;  // other C0 bytes, NUL included, carry no text
    }
    i = j;
  }
}

// ---- tables: each cell's text is recorded until its table is whole

void DocumentBuilder::enterDepth(const Group& g, int depth) {
  depth = std::clamp(depth, 0, kMaxTableDepth);
  while (tableDepth() > depth) closeTable(g);
  while (tableDepth() < depth) openTable(g);
}

void DocumentBuilder::openTable(const Group& g) {
  flushRun(g);
  pendingCells_ = 0;
  auto table = std::make_unique<OpenTable>();
  table->outer = block_;
  block_ = BlockState{};
  out_ = &table->cell;
  open_.push_back(std::move(table));
}

void DocumentBuilder::closeTable(const Group& g) {
  flushRun(g);
  pendingCells_ = 0;
  std::unique_ptr<OpenTable> table = std::move(open_.back());
  open_.pop_back();
  out_ = open_.empty() ? static_cast<Output*>(&docOut_) : &open_.back()->cell;
  // a cell without its cell end and a row without its row end are written flat
  if (table->cell.hasContent()) table->row.cells.push_back(std::move(table->cell));
  if (!table->row.cells.empty()) table->model->rows.push_back(std::move(table->row));
  block_ = table->outer;
  if (table->model->rows.empty()) return;
  out_->insertTable(std::move(table->model), !block_.pendingPar && !block_.hasText);
  block_ = BlockState{};  // an empty block after the table
}

void DocumentBuilder::cell(const Group& g, int depth) {
  // Outside any table, and in tables nested too deep to lay out, a cell end is a tab between
  // cells, but none after the last one of a row; their row end is a paragraph end.
  if (depth <= 0 || depth > kMaxTableDepth) {
    enterDepth(g, depth);
    ++pendingCells_;
    return;
  }
  enterDepth(g, depth);
  endParagraph(g);
  OpenTable& table = *open_.back();
  table.row.cells.push_back(std::move(table.cell));
  table.cell = Recording{};
  block_ = BlockState{};
}

void DocumentBuilder::row(const Group& g, int depth, const RowDef& def) {
  if (depth <= 0 || depth > kMaxTableDepth) {
    paragraph(g);
    return;
  }
  if (tableDepth() < depth) return;  // no table at that depth holds a cell to end
  enterDepth(g, depth);
  flushRun(g);
  OpenTable& table = *open_.back();
  // Text after the last cell end is one more cell; the properties of the paragraph that ends
  // the row restyle nothing.
  if (table.cell.hasContent()) table.row.cells.push_back(std::move(table.cell));
  table.cell = Recording{};
  block_ = BlockState{};
  if (table.row.cells.empty()) return;
  TableRow& row = table.row;
  row.def = def.forCells(row.cells.size());
  row.ended = true;
  table.model->rows.push_back(std::move(row));
  table.row = TableRow{};
}

// ---- runs: characters of one format gathered for a single insertText

void DocumentBuilder::prepareRun(const Group& g) {
  if (chDirty_) {
    const CharState& cs = g.ch;
    if (!runValid_ || !(cs == runCh_)) {
      flushRun(g);
      runCh_ = cs;
      runValid_ = true;
    }
    chDirty_ = false;
  }
  if (pendingCells_ > 0) {
    decodeBytes();
    block_.tabs += pendingCells_;
    work_.scanned += pendingCells_;
    runText_.append(QString(pendingCells_, QLatin1Char('\t')));
    pendingCells_ = 0;
  }
}

// Bytes of one code page stay together until decoded, so that a double-byte character
// written as two \'xx, or as \'xx and a plain character, is decoded whole.
void DocumentBuilder::appendBytes(const Group& g, const unsigned char* s, qsizetype len, int cp) {
  prepareRun(g);
  if (!runBytes_.isEmpty() && cp != runBytesCp_) decodeBytes();
  runBytesCp_ = cp;
  work_.scanned += len;
  runBytes_.append(reinterpret_cast<const char*>(s), len);
}

void DocumentBuilder::character(const Group& g, char32_t c) {
  enterDepth(g, g.para.tableDepth());
  if (c == '\t') {
    const TabStop::Leader leader = formats_.leader(g.para, block_.tabs++);
    if (leader != TabStop::NoLeader) {
      prepareRun(g);
      leaderTab(g, leader);
      return;
    }
  }
  prepareRun(g);
  decodeBytes();
  ++work_.scanned;
  if (c > 0xFFFF) {
    runText_.append(QChar(QChar::highSurrogate(c)));
    runText_.append(QChar(QChar::lowSurrogate(c)));
  } else {
    runText_.append(QChar(char16_t(c)));
  }
}

void DocumentBuilder::decodeBytes() {
  if (runBytes_.isEmpty()) return;
  work_.scanned += runBytes_.size();
  runText_.append(DecodeCodePage(runBytesCp_, runBytes_));
  runBytes_.resize(0);
}

void DocumentBuilder::flushRun(const Group& g) {
  decodeBytes();
  if (runText_.isEmpty()) return;
  Sanitize(runText_, work_);
  if (!runText_.isEmpty()) {
    ensureBlock(g);
    applyBlockFormat(g);
    out_->insertText(runText_, formats_.character(runCh_));
    block_.hasText = true;
  }
  runText_.resize(0);
}

// ---- paragraphs: a \par opens its block lazily, so a final \par adds no empty line

void DocumentBuilder::ensureBlock(const Group& g) {
  if (!block_.pendingPar) return;
  // one call, formats included: cheaper than formatting the block afterwards
  const bool tabbed = block_.tabs > 0 && formats_.offTheGrid(g.para);
  out_->insertBlock(formats_.block(g.para, tabbed), formats_.character(g.ch));
  block_.pendingPar = false;
  block_.para = g.para;
  block_.formatted = true;
  block_.tabbed = tabbed;
  block_.ch = g.ch;
  block_.chValid = true;
  block_.hasText = false;
}

// A tab that reaches a stop with a leader: its space underlined as the leader looks, which Qt
// draws across the whole space a tab takes.
void DocumentBuilder::leaderTab(const Group& g, TabStop::Leader leader) {
  static constexpr QTextCharFormat::UnderlineStyle kLines[] = {
      QTextCharFormat::NoUnderline,     QTextCharFormat::DotLine,         QTextCharFormat::DashUnderline,
      QTextCharFormat::SingleUnderline, QTextCharFormat::SingleUnderline, QTextCharFormat::SingleUnderline};
  static_assert(std::size(kLines) == TabStop::EqualSigns + 1);
  flushRun(g);
  ensureBlock(g);
  applyBlockFormat(g);
  QTextCharFormat f = formats_.character(g.ch);
  f.setUnderlineStyle(kLines[leader]);
  ++work_.scanned;
  out_->insertText(QStringLiteral("\t"), f);
  block_.hasText = true;
}

void DocumentBuilder::applyBlockFormat(const Group& g) {
  const ParaState& ps = g.para;
  const bool tabbed = block_.tabs > 0 && formats_.offTheGrid(ps);
  if (block_.formatted && ps == block_.para && tabbed == block_.tabbed) return;
  out_->setBlockFormat(formats_.block(ps, tabbed));
  block_.para = ps;
  block_.formatted = true;
  block_.tabbed = tabbed;
}

// The properties in force at the end of a paragraph are the paragraph's.
void DocumentBuilder::endParagraph(const Group& g) {
  flushRun(g);
  pendingCells_ = 0;
  ensureBlock(g);
  applyBlockFormat(g);
  if (!block_.hasText && (!block_.chValid || !(block_.ch == g.ch))) {
    out_->setBlockCharFormat(formats_.character(g.ch));  // empty lines keep their height
    block_.ch = g.ch;
    block_.chValid = true;
  }
}

void DocumentBuilder::paragraph(const Group& g) {
  enterDepth(g, g.para.tableDepth());
  endParagraph(g);
  block_.pendingPar = true;
  block_.tabs = 0;
}

void DocumentBuilder::finish(const Group& g) {
  enterDepth(g, 0);
  flushRun(g);
  if (!block_.pendingPar && block_.hasText) applyBlockFormat(g);
}

void DocumentBuilder::image(const Group& g, const QImage& image, double width, double height) {
  enterDepth(g, g.para.tableDepth());
  const QString name = QStringLiteral("rtfimage:%1").arg(++imageCount_);
  doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat format;
  format.setName(name);
  format.setWidth(std::clamp(width, 1.0, 16384.0));
  format.setHeight(std::clamp(height, 1.0, 16384.0));
  flushRun(g);
  ensureBlock(g);
  applyBlockFormat(g);
  out_->insertImage(format);
  block_.hasText = true;
}

}  // namespace kp::rtf
