#include "reader.h"

#include "codepages.h"
#include "rtf_reader.h"

#include <QFont>

#include <algorithm>

namespace kp::rtf {
namespace {

QStringList DefaultFamilies(const QFont& font) {
  const QStringList families = font.families();
  return families.isEmpty() ? QStringList{font.family()} : families;
}

}  // namespace

Reader::Reader(QByteArrayView data, QTextDocument& doc, const QFont& font, RtfWork& work)
    : work_(work),
      tokenizer_(data, *this, work),
      builder_(doc, tables_, DefaultFamilies(font), work),
      pictures_(builder_.textWidth()) {
  defaultChar_.halfPoints =
      font.pointSizeF() > 0 ? std::clamp(qRound(font.pointSizeF() * 2), 2, kRtfMaxHalfPoints) : 24;
}

QString Reader::run(qsizetype start) {
  builder_.begin();
  Group root;
  root.ch = defaultChar_;
  const bool closed = tokenizer_.run(start, root);
  builder_.finish(top());
  QString warning;
  if (!closed)
    warning = QStringLiteral("unexpected end of RTF data, %1 group(s) left open").arg(tokenizer_.openGroups());
  builder_.end();
  return warning;
}

// ---- tokens

void Reader::groupClosed(Dest closed) {
  builder_.characterChanged();
  if (closed == Dest::Pict && top().dest != Dest::Pict) insertPicture();
}

void Reader::escapedBreak() {
  if (top().dest == Dest::Normal) builder_.paragraph(top());
}

void Reader::binary(const unsigned char* s, qsizetype len) {
  if (top().dest == Dest::Pict) picture_.binary(s, len);
}

void Reader::word(const Keyword* keyword, const Param& param, bool star) {
  const Kw kw = keyword ? keyword->kw : Kw::Unknown;
  Group& g = top();
  if (g.dest == Dest::Skip) return;
  if (g.dest == Dest::Upr) {
    // {\upr{ANSI text}{\*\ud{Unicode text}}}: read only the Unicode copy
    if (kw == Kw::Ud) g.dest = Dest::Normal;
    return;
  }
  const Kind kind = keyword ? keyword->kind : Kind::Flag;
  if (kind == Kind::Destination) {
    destination(kw);
    return;
  }
  if (star) {  // an optional destination this reader does not know
    g.dest = Dest::Skip;
    return;
  }
  if (kind == Kind::Symbol) {
    if (g.dest == Dest::Normal) character(keyword->ch);
    return;
  }
  if (kw == Kw::Uc || kw == Kw::U) {  // in every destination
    unicodeWord(kw, param);
    return;
  }
  switch (g.dest) {
    case Dest::Normal: documentWord(kw, param); break;
    case Dest::FontTable:
    case Dest::FontAltName:
      if (kw == Kw::Font && g.dest == Dest::FontTable) {
        fontEntry_ = param.clamp(0, INT32_MAX, 0);
        fontName_.clear();
        fontNameDone_ = false;
        dingbats_.remove(fontEntry_);
      }
      if (tables_.fonts.word(kw, param)) tablesChanged();
      break;
    case Dest::ColorTable: tables_.colors.word(kw, param); break;
    case Dest::Pict: picture_.word(kw, param); break;
    case Dest::NestTableProps:
      // {\*\nesttableprops\trowd...\cellx...\nestrow}: the definition of a nested row, and its end
      if (kw == Kw::NestRow)
        builder_.row(g, nestedDepth(), rowDefs_.row(nestedDepth()));
      else if (nestedDepth() <= kMaxTableDepth)  // a table read as paragraphs keeps no definitions
        rowDefs_.word(kw, param, nestedDepth());
      break;
    default:  // fields, shapes: their words carry no text
      break;
  }
}

void Reader::destination(Kw kw) {
  Group& g = top();
  switch (kw) {
    case Kw::FontTable:
      g.dest = Dest::FontTable;
      tables_.fonts.begin();
      fontEntry_ = -1;
      break;
    case Kw::FontAltName: g.dest = g.dest == Dest::FontTable ? Dest::FontAltName : Dest::Skip; break;
    case Kw::ColorTable:
      g.dest = Dest::ColorTable;
      tables_.colors.begin();
      tablesChanged();
      break;
    case Kw::Pict:
      if (g.dest == Dest::Normal || g.dest == Dest::ShapeResult) {
        g.dest = Dest::Pict;
        picture_.begin();
      } else {
        g.dest = Dest::Skip;
      }
      break;
    case Kw::FieldInst:
      if (g.dest == Dest::Normal) {
        g.dest = Dest::FieldInst;
        field_.begin();
      } else {
        g.dest = Dest::Skip;
      }
      break;
    case Kw::Field: field_.begin(); break;
    case Kw::FieldResult:
      if (g.dest == Dest::Normal) {
        const QString href = field_.target();
        if (!href.isEmpty()) {
          tables_.links.push_back(href);
          ch().link = int(tables_.links.size()) - 1;
        }
      }
      break;
    case Kw::Upr:
      if (g.dest == Dest::Normal) g.dest = Dest::Upr;
      break;
    case Kw::Shape:
      g.shapeImages = builder_.images();
      g.dest = shape_.enter(kw, g.dest, false);
      break;
    case Kw::ShapeInstance:
    case Kw::ShapeResult:
    case Kw::ShapeText:
    case Kw::ShapeProperty:
    case Kw::ShapePropName:
    case Kw::ShapePropValue: g.dest = shape_.enter(kw, g.dest, builder_.images() != g.shapeImages); break;
    case Kw::NestTableProps: g.dest = g.dest == Dest::Normal ? Dest::NestTableProps : Dest::Skip; break;
    // {\object\objemb{\*\objclass Paint.Picture}{\*\objdata ...}{\result{\pict ...}}}
    case Kw::Object: g.dest = g.dest == Dest::Normal ? Dest::Object : Dest::Skip; break;
    case Kw::ObjectResult: g.dest = g.dest == Dest::Object ? Dest::Normal : Dest::Skip; break;
    case Kw::SkipDest: g.dest = Dest::Skip; break;
    default:  // Transparent, Ud
      break;
  }
}

void Reader::unicodeWord(Kw kw, const Param& param) {
  if (kw == Kw::Uc) {
    top().uc = param.clamp(0, 255, 1);
    return;
  }
  int64_t code = param.given ? param.value : 0;
  if (code < 0) code += 65536;  // written as a signed 16-bit number
  if (code < 0 || code > 0x10FFFF) code = 0xFFFD;
  // a symbol font's byte written where Windows puts those fonts' glyphs, U+F020..U+F0FF
  if (const int cp = codePage();
      code >= 0xF020 && code <= 0xF0FF &&
      (cp == kCodePageSymbol || cp == kCodePageWingdings || cp == kCodePageWingdings2 || cp == kCodePageWingdings3)) {
    const char byte = char(code - 0xF000);
    code = DecodeCodePage(cp, QByteArrayView(&byte, 1)).toUcs4().value(0, 0xFFFD);
  }
  const int fallback = top().uc;
  character(char32_t(code));
  tokenizer_.skipFallback(fallback);
}

// Words of the document text: its code page, character and paragraph properties, breaks.
void Reader::documentWord(Kw kw, const Param& param) {
  Group& g = top();
  const bool on = param.on();
  switch (kw) {
    case Kw::Ansi: setDocCodePage(1252); break;
    case Kw::Mac: setDocCodePage(10000); break;
    case Kw::Pc: setDocCodePage(437); break;
    case Kw::Pca: setDocCodePage(850); break;
    case Kw::AnsiCpg:
      if (param.given && param.value > 0) setDocCodePage(param.clamp(1, 65535, 1252));
      break;
    case Kw::Deff:
      tables_.deff = param.clamp(0, INT32_MAX, 0);
      tablesChanged();
      break;
    case Kw::Plain: {
      const int link = g.ch.link;
      ch() = defaultChar_;
      g.ch.link = link;
      break;
    }
    case Kw::Bold: ch().bold = on; break;
    case Kw::Italic: ch().italic = on; break;
    case Kw::Underline: ch().underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline; break;
    case Kw::UnderlineDot: ch().underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline; break;
    case Kw::UnderlineDash: ch().underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline; break;
    case Kw::UnderlineWave: ch().underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline; break;
    case Kw::UnderlineNone: ch().underline = QTextCharFormat::NoUnderline; break;
    case Kw::Strike: ch().strike = on; break;
    case Kw::Hidden: ch().hidden = on; break;
    case Kw::Super: ch().vertical = 1; break;
    case Kw::Sub: ch().vertical = 2; break;
    case Kw::NoSuperSub: ch().vertical = 0; break;
    case Kw::Up: ch().vertical = param.clamp(0, 1, 1) ? 1 : 0; break;
    case Kw::Dn: ch().vertical = param.clamp(0, 1, 1) ? 2 : 0; break;
    case Kw::Caps: ch().caps = on ? 1 : 0; break;
    case Kw::SmallCaps: ch().caps = on ? 2 : 0; break;
    case Kw::Font: ch().font = param.clamp(0, INT32_MAX, 0); break;
    case Kw::FontSize:
      ch().halfPoints =
          (param.given && param.value > 0) ? param.clamp(2, kRtfMaxHalfPoints, 24) : defaultChar_.halfPoints;
      break;
    case Kw::Fg: ch().fg = param.clamp(0, INT32_MAX, 0); break;
    case Kw::Bg: ch().bg = param.clamp(0, INT32_MAX, 0); break;
    case Kw::Pard: g.para = ParaState{}; break;
    case Kw::Par: builder_.paragraph(g); break;
    case Kw::Line: character(QChar::LineSeparator); break;
    case Kw::Tab: character('\t'); break;
    case Kw::InTable: g.para.inTable = true; break;
    case Kw::TableDepth: g.para.depth = param.clamp(0, kMaxItap, 0); break;
    case Kw::Cell: builder_.cell(g, cellDepth()); break;
    case Kw::NestCell: builder_.cell(g, nestedDepth()); break;
    case Kw::Row: builder_.row(g, cellDepth(), rowDefs_.row(1)); break;
    case Kw::NestRow: builder_.row(g, nestedDepth(), rowDefs_.row(nestedDepth())); break;
    case Kw::AlignLeft: g.para.align = 0; break;
    case Kw::AlignCenter: g.para.align = 1; break;
    case Kw::AlignRight: g.para.align = 2; break;
    case Kw::AlignJustify: g.para.align = 3; break;
    case Kw::LeftIndent: g.para.left = param.clamp(-kRtfMaxIndentTwips, kRtfMaxIndentTwips, 0); break;
    case Kw::RightIndent: g.para.right = param.clamp(-kRtfMaxIndentTwips, kRtfMaxIndentTwips, 0); break;
    case Kw::FirstIndent: g.para.first = param.clamp(-kRtfMaxIndentTwips, kRtfMaxIndentTwips, 0); break;
    case Kw::SpaceBefore: g.para.before = param.clamp(0, kRtfMaxParagraphSpaceTwips, 0); break;
    case Kw::SpaceAfter: g.para.after = param.clamp(0, kRtfMaxParagraphSpaceTwips, 0); break;
    case Kw::LineSpacing: g.para.lineSpacing = param.clamp(-kRtfMaxLineSpacingTwips, kRtfMaxLineSpacingTwips, 0); break;
    case Kw::LineMultiple: g.para.lineMultiple = on; break;
    case Kw::TabPosition:
      g.para.tabs = tables_.tabs.add(g.para.tabs, {.position = param.clamp(0, kMaxTwips, 0),
                                                   .kind = TabStop::Kind(g.para.tabKind),
                                                   .leader = TabStop::Leader(g.para.tabLeader)});
      g.para.tabKind = TabStop::Left;
      g.para.tabLeader = TabStop::NoLeader;
      break;
    case Kw::BarTab:  // a line drawn down the paragraph, which stops no tab
      g.para.tabKind = TabStop::Left;
      g.para.tabLeader = TabStop::NoLeader;
      break;
    case Kw::TabRight: g.para.tabKind = TabStop::Right; break;
    case Kw::TabCenter: g.para.tabKind = TabStop::Centre; break;
    case Kw::TabDecimal: g.para.tabKind = TabStop::Decimal; break;
    case Kw::LeaderDots: g.para.tabLeader = TabStop::Dots; break;
    case Kw::LeaderHyphens: g.para.tabLeader = TabStop::Hyphens; break;
    case Kw::LeaderUnderline: g.para.tabLeader = TabStop::Underline; break;
    case Kw::LeaderThick: g.para.tabLeader = TabStop::ThickLine; break;
    case Kw::LeaderEqual: g.para.tabLeader = TabStop::EqualSigns; break;
    case Kw::DefaultTab:
      if (param.given && param.value > 0) tables_.defaultTab = param.clamp(1, kMaxTwips, 720);
      builder_.defaultTabChanged();
      break;
    default:
      rowDefs_.word(kw, param, 1);  // outside \nesttableprops: of a row of the outermost table
      break;
  }
}

// \cell and \row end a cell or row of the outermost table, if a paragraph or a table says
// there is one; \nestcell and \nestrow one of the table the paragraph stands in, nested.
int Reader::cellDepth() { return top().para.tableDepth() >= 1 || builder_.tableDepth() >= 1 ? 1 : 0; }

int Reader::nestedDepth() {
  const int depth = top().para.tableDepth();
  return depth >= 2 ? depth : std::max(2, builder_.tableDepth());
}

// ---- text by destination

void Reader::text(const unsigned char* s, qsizetype len) {
  // the document builder counts its own passes; a table, a picture or a field's reader walks its text once
  if (top().dest != Dest::Normal) work_.scanned += len;
  switch (top().dest) {
    case Dest::Normal:
      if (!top().ch.hidden) builder_.text(top(), s, len, codePage());
      break;
    case Dest::FontTable:
    case Dest::FontAltName:
      if (top().dest == Dest::FontTable) fontName(s, len);
      if (tables_.fonts.text(s, len, top().dest == Dest::FontAltName)) tablesChanged();
      break;
    case Dest::ColorTable: tables_.colors.text(s, len); break;
    case Dest::Pict: picture_.hex(s, len); break;
    case Dest::ShapePropName: shape_.name(s, len); break;
    case Dest::FieldInst:
      if (!field_.full())
        field_.append(DecodeCodePage(
            codePage(), QByteArrayView(reinterpret_cast<const char*>(s), std::min<qsizetype>(len, kMaxFieldInst))));
      break;
    default: break;
  }
}

void Reader::character(char32_t c) {
  switch (top().dest) {
    case Dest::Normal:
      if (!top().ch.hidden) builder_.character(top(), c);
      break;
    case Dest::FieldInst: field_.append(QString::fromUcs4(&c, 1)); break;
    default: break;
  }
}

void Reader::insertPicture() {
  if ((top().dest != Dest::Normal && top().dest != Dest::ShapeResult) || top().ch.hidden) {
    picture_.begin();
    return;
  }
  const std::optional<PictureReader::Image> pic = picture_.take(pictures_, tables_.codePage);
  if (!pic) return;
  builder_.image(top(), pic->image, pic->width, pic->height);
}

// ---- code pages

// The Wingdings fonts draw their own glyphs for the bytes, whatever charset the table gives them.
void Reader::fontName(const unsigned char* s, qsizetype len) {
  if (fontEntry_ < 0 || fontNameDone_) return;
  for (qsizetype i = 0; i < len && !fontNameDone_; ++i) {
    if (s[i] == ';')
      fontNameDone_ = true;
    else if (fontName_.size() < 32)
      fontName_.append(char(s[i]));
  }
  if (!fontNameDone_) return;
  // clang-format off
  static constexpr struct { const char* name; int codePage; } kDingbats[] = {
      {"wingdings", kCodePageWingdings},
      {"wingdings 2", kCodePageWingdings2},
      {"wingdings 3", kCodePageWingdings3},
  };
  // clang-format on
  const QByteArray name = fontName_.trimmed().toLower();
  for (const auto& font : kDingbats)
    if (name == font.name) dingbats_.insert(fontEntry_, font.codePage);
}

void Reader::tablesChanged() {
  ++tables_.generation;
  builder_.characterChanged();
}

void Reader::setDocCodePage(int cp) {
  tables_.codePage = cp;
  ++tables_.generation;
}

int Reader::codePage() {
  const int index = top().ch.font >= 0 ? top().ch.font : tables_.deff;
  if (index != cpFont_ || cpGen_ != tables_.generation) {
    const auto dingbats = dingbats_.constFind(index);
    cpCached_ = dingbats != dingbats_.cend() ? *dingbats : tables_.fonts.codePage(index, tables_.codePage);
    cpFont_ = index;
    cpGen_ = tables_.generation;
  }
  return cpCached_;
}

}  // namespace kp::rtf
