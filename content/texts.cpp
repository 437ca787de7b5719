#include "codepages.h"
#include "content_names.h"
#include "content_writers.h"

namespace kc {
namespace {

constexpr int kRussianAnsi = 1251;

QString OneLine(const QString& text) {
  QString line = text;
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
  return line.trimmed();
}

// Pascal identifiers are ASCII letters, digits and '_', not starting with a digit.
QString UnitName(QStringView path) {
  QString name = detail::StemOf(path);
  for (QChar& c : name)
    if (!(c.isDigit() || c == u'_' || (c.unicode() < 0x80 && c.isLetter()))) c = u'_';
  if (name.isEmpty()) return QStringLiteral("Unit1");
  if (name.front().isDigit()) name.prepend(u'U');
  return name;
}

}  // namespace

QByteArray RtfEscape(const QString& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  QByteArray out;
  out.reserve(text.size() * 4);
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out.append('\\').append(char(u));
    } else if (u == u'\n') {
      out.append("\\line ");
    } else if (u == u'\t') {
      out.append("\\tab ");
    } else if (u < 0x20) {
      // other control characters carry nothing readable
    } else if (u < 0x80) {
      out.append(char(u));
    } else {
      const QByteArray byte = kp::EncodeCodePage(kRussianAnsi, QStringView(&c, 1));
      if (byte.size() == 1 && byte[0] != '?') {
        const auto b = static_cast<unsigned char>(byte[0]);
        out.append("\\'").append(kHex[b >> 4]).append(kHex[b & 15]);
      } else {
        // \uc1 in the header: readers without Unicode take the '?' instead.
        out.append("\\u").append(QByteArray::number(static_cast<qint16>(u))).append('?');
      }
    }
  }
  return out;
}

QByteArray MakeRtf(const QString& title) {
  const QString heading = OneLine(title).isEmpty() ? QStringLiteral("Статья") : OneLine(title);
  QByteArray rtf;
  rtf.append(
      "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
      "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\fmodern\\fcharset204 Courier New;}}\r\n"
      "{\\colortbl ;\\red128\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
      "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs28 ");
  rtf.append(RtfEscape(heading)).append("\\par\r\n\\pard\\cf0\\b0\\fs20 ");
  rtf.append(
      RtfEscape(QStringLiteral("Это образец статьи учебника «Келмора DELPHI». Настоящий текст урока в этот комплект "
                               "не входит; на его месте стоит пример, чтобы программа могла открыть статью, а вы — "
                               "проверить, как она показывается.")));
  rtf.append("\\par\r\n");
  rtf.append(RtfEscape(QStringLiteral("Тема статьи — «%1». Здесь о ней рассказывалось бы по шагам, "
                                      "с рисунками и небольшими примерами программ, вроде этого:")
                           .arg(heading)));
  rtf.append("\\par\r\n\\f1\\cf2 ");
  rtf.append(RtfEscape(QStringLiteral("ShowMessage('Привет, Delphi!');")));
  rtf.append("\\f0\\cf0\\par\r\n");
  rtf.append(RtfEscape(
      QStringLiteral("Чтобы вместо образца появился настоящий урок, замените этот файл статьёй с тем же именем.")));
  rtf.append("\\par\r\n}\r\n");
  return rtf;
}

QByteArray MakeListing(QStringView path, const QString& title) {
  const QString unit = UnitName(path);
  const QString topic = OneLine(title);
  QString text = QStringLiteral("unit %1;\n\n// Образец модуля к учебнику «Келмора DELPHI».\n").arg(unit);
  if (!topic.isEmpty()) text += QStringLiteral("// Тема: %1\n").arg(topic);
  text += QStringLiteral(
      "\n"
      "interface\n"
      "\n"
      "uses\n"
      "  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,\n"
      "  StdCtrls;\n"
      "\n"
      "type\n"
      "  TForm1 = class(TForm)\n"
      "    Button1: TButton;\n"
      "    Label1: TLabel;\n"
      "    procedure Button1Click(Sender: TObject);\n"
      "  private\n"
      "    { Закрытые объявления }\n"
      "    FCount: Integer;\n"
      "  public\n"
      "    { Открытые объявления }\n"
      "  end;\n"
      "\n"
      "var\n"
      "  Form1: TForm1;\n"
      "\n"
      "implementation\n"
      "\n"
      "{$R *.DFM}\n"
      "\n"
      "{ Каждое нажатие на кнопку увеличивает счётчик и показывает его в надписи }\n"
      "procedure TForm1.Button1Click(Sender: TObject);\n"
      "begin\n"
      "  Inc(FCount);\n"
      "  Label1.Caption := 'Нажатий: ' + IntToStr(FCount);\n"
      "end;\n"
      "\n"
      "end.\n");
  return ListingFromText(text);
}

QByteArray ListingFromText(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\n', QStringLiteral("\r\n"));
  return kp::EncodeCodePage(kRussianAnsi, text);
}

}  // namespace kc
