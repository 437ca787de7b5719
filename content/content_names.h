#pragma once
// Small name helpers shared by the writers: the pictures and sounds are chosen by file name.
#include <QString>
#include <QStringView>

#include <cstdint>

namespace kc::detail {

// "xmages\logo\Logo.BMP" -> "Logo.BMP"
inline QString FileNameOf(QStringView path) {
  qsizetype cut = -1;
  for (qsizetype i = 0; i < path.size(); ++i)
    if (path[i] == u'\\' || path[i] == u'/') cut = i;
  return path.mid(cut + 1).toString();
}

// "xmages\logo\Logo.BMP" -> "Logo"
inline QString StemOf(QStringView path) {
  QString name = FileNameOf(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot > 0) name.truncate(dot);
  return name;
}

// qHash is seeded per process; the pictures must not change between runs.
inline std::uint32_t StableHash(QStringView text) {
  std::uint32_t h = 2166136261u;
  for (QChar c : text) {
    h ^= c.unicode();
    h *= 16777619u;
  }
  return h;
}

}  // namespace kc::detail
