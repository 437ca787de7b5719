#include "font_table.h"

#include "codepages.h"
#include "fonts.h"
#include "rtf_reader.h"

#include <algorithm>

namespace kp::rtf {

bool FontTable::word(Kw kw, const Param& param) {
  switch (kw) {
    case Kw::Font: {
      current_ = param.clamp(0, INT32_MAX, 0);
      hasCurrent_ = true;
      const auto it = fonts_.find(current_);
      const bool drawn = it != fonts_.end() ? it->drawn : fonts_.size() < kRtfMaxFaces;
      fonts_[current_] = Entry{.drawn = drawn};
      return true;
    }
    case Kw::FontCharset:
      if (!hasCurrent_) return false;
      fonts_[current_].charset = param.clamp(0, 255, 0);
      return true;
    case Kw::FontCpg:
      if (!hasCurrent_) return false;
      fonts_[current_].cpg = param.clamp(0, 65535, 0);
      return true;
    case Kw::FontRoman:
    case Kw::FontSwiss:
    case Kw::FontModern:
    case Kw::FontPitch: {
      if (!hasCurrent_) return false;
      Entry& font = fonts_[current_];
      // Fixed pitch (\fprq1) is a monospaced face whatever family the table gives it.
      if (kw == Kw::FontPitch ? param.clamp(0, 2, 0) == 1 : font.kind != FaceKind::Mono)
        font.kind = kw == Kw::FontRoman ? FaceKind::Serif : kw == Kw::FontSwiss ? FaceKind::Sans : FaceKind::Mono;
      font.faceValid = false;
      return true;
    }
    default: return false;
  }
}

bool FontTable::text(const unsigned char* s, qsizetype len, bool alt) {
  if (!hasCurrent_) return false;
  Entry& font = fonts_[current_];
  QByteArray& name = alt ? font.alt : font.name;
  bool& done = alt ? font.altDone : font.nameDone;
  for (qsizetype i = 0; i < len && !done; ++i) {
    if (s[i] == ';')
      done = true;
    else if (name.size() < kMaxNameBytes)
      name.append(char(s[i]));
  }
  font.faceValid = false;
  return true;
}

int FontTable::codePage(int index, int docCp) const {
  const auto it = fonts_.constFind(index);
  return it != fonts_.cend() ? EntryCodePage(*it, docCp) : docCp;
}

const RtfFace* FontTable::face(int index, int docCp) {
  auto it = fonts_.find(index);
  if (it == fonts_.end()) return nullptr;
  Entry& font = *it;
  if (!font.drawn) return nullptr;
  if (!font.faceValid) {
    const int cp = EntryCodePage(font, docCp);
    QStringList names;
    const auto add = [&names](const QString& name) {
      if (!name.isEmpty() && !names.contains(name)) names.append(name);
    };
    const QString name = DecodeCodePage(cp, font.name).trimmed();
    add(name);
    add(DecodeCodePage(cp, font.alt).trimmed());
    // Windows 3.1 aliases such as "Arial CYR" name a charset, not a face
    for (const char* suffix : {" CYR", " Cyr", " CE", " Greek", " Tur", " Baltic"}) {
      if (name.endsWith(QLatin1String(suffix))) add(name.chopped(qsizetype(qstrlen(suffix))));
    }
    // A Windows face is drawn by its local twin at the twin's width, not at the width of the
    // view's own font, which may be narrowed for a face of its own.
    font.face = {};
    if (!names.isEmpty()) {
      const LocalFace local = ResolveFace(names, font.kind);
      font.face = {.families = {local.family}, .stretch = local.stretch};
    }
    font.faceValid = true;
  }
  return font.face.families.isEmpty() ? nullptr : &font.face;
}

int FontTable::EntryCodePage(const Entry& font, int docCp) {
  if (font.cpg > 0) return font.cpg;
  const int cp = font.charset >= 0 ? CodePageForCharset(font.charset) : 0;
  return cp != 0 ? cp : docCp;
}

}  // namespace kp::rtf
