#include "rtf_reader.h"

#include "codepages.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace kp {
namespace {

enum class Kw : uint8_t {
    Unknown,
    // destinations: still honoured after \*
    FontTable,
    ColorTable,
    FontAltName,
    Pict,
    FieldInst,
    FieldResult,
    Field,
    Transparent,
    Upr,
    Ud,
    Shape,
    ShapeText,
    ShapeProperty,
    ShapePropName,
    ShapePropValue,
    SkipDest,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Uc,
    U,
    Bin,
    // character
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineDot,
    UnderlineDash,
    UnderlineWave,
    UnderlineNone,
    Strike,
    Hidden,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Dn,
    Font,
    FontSize,
    Fg,
    Bg,
    Caps,
    SmallCaps,
    Char,
    // font and colour tables
    FontCharset,
    FontCpg,
    Red,
    Green,
    Blue,
    // paragraph
    Pard,
    Par,
    Line,
    Tab,
    Cell,
    Row,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    // picture
    PngBlip,
    JpegBlip,
    OtherBlip,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
};

constexpr bool IsDestination(Kw kw)
{
    return kw >= Kw::FontTable && kw <= Kw::SkipDest;
}

struct Keyword {
    std::string_view name;
    Kw kw;
    char16_t ch = 0;
};

// Sorted by name (byte order) for binary search.
constexpr Keyword kKeywords[] = {
    {"aftncn", Kw::SkipDest},
    {"aftnsep", Kw::SkipDest},
    {"aftnsepc", Kw::SkipDest},
    {"annotation", Kw::SkipDest},
    {"ansi", Kw::Ansi},
    {"ansicpg", Kw::AnsiCpg},
    {"atnauthor", Kw::SkipDest},
    {"atndate", Kw::SkipDest},
    {"atnid", Kw::SkipDest},
    {"atnref", Kw::SkipDest},
    {"atrfend", Kw::SkipDest},
    {"atrfstart", Kw::SkipDest},
    {"author", Kw::SkipDest},
    {"b", Kw::Bold},
    {"background", Kw::SkipDest},
    {"bin", Kw::Bin},
    {"bkmkend", Kw::SkipDest},
    {"bkmkstart", Kw::SkipDest},
    {"blipuid", Kw::SkipDest},
    {"blue", Kw::Blue},
    {"bullet", Kw::Char, 0x2022},
    {"buptim", Kw::SkipDest},
    {"caps", Kw::Caps},
    {"category", Kw::SkipDest},
    {"cb", Kw::Bg},
    {"cell", Kw::Cell},
    {"cf", Kw::Fg},
    {"colorschememapping", Kw::SkipDest},
    {"colortbl", Kw::ColorTable},
    {"comment", Kw::SkipDest},
    {"company", Kw::SkipDest},
    {"cpg", Kw::FontCpg},
    {"creatim", Kw::SkipDest},
    {"datastore", Kw::SkipDest},
    {"defchp", Kw::SkipDest},
    {"deff", Kw::Deff},
    {"defpap", Kw::SkipDest},
    {"dibitmap", Kw::OtherBlip},
    {"dn", Kw::Dn},
    {"do", Kw::Shape},
    {"doccomm", Kw::SkipDest},
    {"docvar", Kw::SkipDest},
    {"dptxbxtext", Kw::ShapeText},
    {"emdash", Kw::Char, 0x2014},
    {"emfblip", Kw::OtherBlip},
    {"emspace", Kw::Char, 0x2003},
    {"endash", Kw::Char, 0x2013},
    {"enspace", Kw::Char, 0x2002},
    {"f", Kw::Font},
    {"falt", Kw::SkipDest},
    {"fchars", Kw::SkipDest},
    {"fcharset", Kw::FontCharset},
    {"fi", Kw::FirstIndent},
    {"field", Kw::Field},
    {"filetbl", Kw::SkipDest},
    {"fldinst", Kw::FieldInst},
    {"fldrslt", Kw::FieldResult},
    {"fname", Kw::FontAltName},
    {"fonttbl", Kw::FontTable},
    {"footer", Kw::SkipDest},
    {"footerf", Kw::SkipDest},
    {"footerl", Kw::SkipDest},
    {"footerr", Kw::SkipDest},
    {"footnote", Kw::SkipDest},
    {"fs", Kw::FontSize},
    {"ftncn", Kw::SkipDest},
    {"ftnsep", Kw::SkipDest},
    {"ftnsepc", Kw::SkipDest},
    {"generator", Kw::SkipDest},
    {"green", Kw::Green},
    {"header", Kw::SkipDest},
    {"headerf", Kw::SkipDest},
    {"headerl", Kw::SkipDest},
    {"headerr", Kw::SkipDest},
    {"highlight", Kw::Bg},
    {"hlinkbase", Kw::SkipDest},
    {"i", Kw::Italic},
    {"info", Kw::SkipDest},
    {"jpegblip", Kw::JpegBlip},
    {"keywords", Kw::SkipDest},
    {"latentstyles", Kw::SkipDest},
    {"lchars", Kw::SkipDest},
    {"ldblquote", Kw::Char, 0x201C},
    {"li", Kw::LeftIndent},
    {"line", Kw::Line},
    {"listoverridetable", Kw::SkipDest},
    {"listtable", Kw::SkipDest},
    {"listtext", Kw::Transparent},
    {"lquote", Kw::Char, 0x2018},
    {"ltrmark", Kw::Char, 0x200E},
    {"mac", Kw::Mac},
    {"macpict", Kw::OtherBlip},
    {"manager", Kw::SkipDest},
    {"mmathPr", Kw::SkipDest},
    {"nestcell", Kw::Cell},
    {"nestrow", Kw::Row},
    {"nonesttables", Kw::SkipDest},
    {"nonshppict", Kw::SkipDest},
    {"nosupersub", Kw::NoSuperSub},
    {"objclass", Kw::SkipDest},
    {"objdata", Kw::SkipDest},
    {"object", Kw::SkipDest},
    {"objname", Kw::SkipDest},
    {"operator", Kw::SkipDest},
    {"page", Kw::Par},
    {"par", Kw::Par},
    {"pard", Kw::Pard},
    {"passwordhash", Kw::SkipDest},
    {"pc", Kw::Pc},
    {"pca", Kw::Pca},
    {"pgdsctbl", Kw::SkipDest},
    {"pich", Kw::PicH},
    {"pichgoal", Kw::PicHGoal},
    {"picprop", Kw::SkipDest},
    {"picscalex", Kw::PicScaleX},
    {"picscaley", Kw::PicScaleY},
    {"pict", Kw::Pict},
    {"picw", Kw::PicW},
    {"picwgoal", Kw::PicWGoal},
    {"plain", Kw::Plain},
    {"pmmetafile", Kw::OtherBlip},
    {"pn", Kw::SkipDest},
    {"pngblip", Kw::PngBlip},
    {"pntext", Kw::Transparent},
    {"pntxta", Kw::SkipDest},
    {"pntxtb", Kw::SkipDest},
    {"printim", Kw::SkipDest},
    {"private", Kw::SkipDest},
    {"protusertbl", Kw::SkipDest},
    {"qc", Kw::AlignCenter},
    {"qj", Kw::AlignJustify},
    {"ql", Kw::AlignLeft},
    {"qmspace", Kw::Char, 0x2005},
    {"qr", Kw::AlignRight},
    {"rdblquote", Kw::Char, 0x201D},
    {"red", Kw::Red},
    {"revtbl", Kw::SkipDest},
    {"revtim", Kw::SkipDest},
    {"ri", Kw::RightIndent},
    {"row", Kw::Row},
    {"rquote", Kw::Char, 0x2019},
    {"rsidtbl", Kw::SkipDest},
    {"rtlmark", Kw::Char, 0x200F},
    {"rxe", Kw::SkipDest},
    {"sa", Kw::SpaceAfter},
    {"sb", Kw::SpaceBefore},
    {"scaps", Kw::SmallCaps},
    {"sect", Kw::Par},
    {"shp", Kw::Shape},
    {"shpgrp", Kw::Shape},
    {"shpinst", Kw::Shape},
    {"shppict", Kw::Transparent},
    {"shprslt", Kw::SkipDest},
    {"shptxt", Kw::ShapeText},
    {"sn", Kw::ShapePropName},
    {"sp", Kw::ShapeProperty},
    {"strike", Kw::Strike},
    {"striked", Kw::Strike},
    {"stylesheet", Kw::SkipDest},
    {"sub", Kw::Sub},
    {"subject", Kw::SkipDest},
    {"super", Kw::Super},
    {"sv", Kw::ShapePropValue},
    {"tab", Kw::Tab},
    {"tc", Kw::SkipDest},
    {"template", Kw::SkipDest},
    {"themedata", Kw::SkipDest},
    {"title", Kw::SkipDest},
    {"txe", Kw::SkipDest},
    {"u", Kw::U},
    {"uc", Kw::Uc},
    {"ud", Kw::Ud},
    {"ul", Kw::Underline},
    {"uld", Kw::UnderlineDot},
    {"uldash", Kw::UnderlineDash},
    {"uldashd", Kw::UnderlineDash},
    {"uldashdd", Kw::UnderlineDash},
    {"uldb", Kw::Underline},
    {"ulhwave", Kw::UnderlineWave},
    {"ulldash", Kw::UnderlineDash},
    {"ulnone", Kw::UnderlineNone},
    {"ulth", Kw::Underline},
    {"ulthd", Kw::UnderlineDot},
    {"ulthdash", Kw::UnderlineDash},
    {"ulthdashd", Kw::UnderlineDash},
    {"ulthdashdd", Kw::UnderlineDash},
    {"ulthldash", Kw::UnderlineDash},
    {"ululdbwave", Kw::UnderlineWave},
    {"ulw", Kw::Underline},
    {"ulwave", Kw::UnderlineWave},
    {"up", Kw::Up},
    {"upr", Kw::Upr},
    {"userprops", Kw::SkipDest},
    {"v", Kw::Hidden},
    {"wbitmap", Kw::OtherBlip},
    {"wgrffmtfilter", Kw::SkipDest},
    {"wmetafile", Kw::OtherBlip},
    {"xe", Kw::SkipDest},
    {"xmlnstbl", Kw::SkipDest},
    {"zwj", Kw::Char, 0x200D},
    {"zwnj", Kw::Char, 0x200C},
};

static_assert(std::ranges::is_sorted(kKeywords, {}, &Keyword::name));

const Keyword* FindKeyword(std::string_view name)
{
    const auto* it = std::ranges::lower_bound(kKeywords, name, {}, &Keyword::name);
    return (it != std::end(kKeywords) && it->name == name) ? it : nullptr;
}

constexpr auto kEndsText = [] {
    std::array<bool, 256> t{};
    t['{'] = t['}'] = t['\\'] = t['\r'] = t['\n'] = true;
    return t;
}();

constexpr bool IsAlpha(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

constexpr int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Parameters are 16-bit in the format, but writers emit larger ones; saturate well
// inside int64 so that nothing overflows and every handler can clamp.
constexpr int64_t kParamLimit = int64_t(1) << 40;
constexpr int kMaxTwips = 31680;  // 22 inches
constexpr int kMaxNameBytes = 256;
constexpr int kMaxFieldInst = 4096;

qsizetype RtfStart(QByteArrayView data)
{
    qsizetype i = 0;
    if (data.size() >= 3 && uchar(data[0]) == 0xEF && uchar(data[1]) == 0xBB && uchar(data[2]) == 0xBF)
        i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf") ? i : -1;
}

// Shape: a drawing object, whose words and text are its properties; only its text box
// (ShapeText words) and its picture property return to Normal. ShapeProp: one property,
// whose name ShapePropName collects.
enum class Dest : uint8_t {
    Normal,
    Skip,
    FontTable,
    FontAltName,
    ColorTable,
    Pict,
    FieldInst,
    Upr,
    Shape,
    ShapeProp,
    ShapePropName
};

struct CharState {
    int font = -1;  // -1: the \deff font
    int halfPoints = 24;
    int fg = 0;  // colour table indices, 0 usually "auto"
    int bg = 0;
    int link = -1;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    uint8_t underline = QTextCharFormat::NoUnderline;
    uint8_t vertical = 0;  // 1 super, 2 sub
    uint8_t caps = 0;      // 1 all, 2 small
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int align = 0;  // 0 left, 1 centre, 2 right, 3 justify
    int left = 0;   // twips
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    bool operator==(const ParaState&) const = default;
};

struct Group {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Normal;
    int uc = 1;
};

struct FontEntry {
    QByteArray name;
    QByteArray alt;  // {\*\fname}: the real face behind names like "Arial CYR"
    bool nameDone = false;
    bool altDone = false;
    int charset = -1;
    int cpg = 0;
    QStringList families;
    bool familiesValid = false;
};

struct Picture {
    enum Kind { None, Png, Jpeg, Other } kind = None;
    QByteArray data;
    int nibble = -1;
    int goalW = 0;  // twips
    int goalH = 0;
    int scaleX = 100;
    int scaleY = 100;
};

class Reader {
public:
    Reader(QByteArrayView data, QTextDocument& doc, const QFont& font)
        : p_(reinterpret_cast<const unsigned char*>(data.data())), n_(data.size()), doc_(doc), cur_(&doc)
    {
        defaultChar_.halfPoints = font.pointSizeF() > 0 ? std::clamp(qRound(font.pointSizeF() * 2), 2, 3276) : 24;
        defaultFamilies_ = font.families();
        if (defaultFamilies_.isEmpty())
            defaultFamilies_ = QStringList{font.family()};
    }

    QString run(qsizetype start)
    {
        cur_.beginEditBlock();
        pos_ = start + 1;  // the root '{'
        Group root;
        root.ch = defaultChar_;
        stack_.reserve(64);
        stack_.push_back(root);
        while (!done_ && pos_ < n_) {
            switch (p_[pos_]) {
            case '{':
                ++pos_;
                star_ = false;
                skip_ = 0;
                openGroup();
                break;
            case '}':
                ++pos_;
                star_ = false;
                skip_ = 0;
                closeGroup();
                break;
            case '\\':
                ++pos_;
                control();
                break;
            case '\r':
            case '\n':
                ++pos_;
                break;
            default:
                plainText();
                break;
            }
        }
        QString warning;
        if (!done_) {
            finish();
            warning = QStringLiteral("unexpected end of RTF data, %1 group(s) left open")
                          .arg(qsizetype(stack_.size()) + excess_);
        }
        cur_.endEditBlock();
        return warning;
    }

private:
    Group& top() { return stack_.back(); }

    CharState& ch()
    {
        chDirty_ = true;
        return top().ch;
    }

    // ---- groups

    void openGroup()
    {
        if (qsizetype(stack_.size()) >= kRtfMaxGroupDepth) {
            ++excess_;
            return;
        }
        Group copy = stack_.back();
        stack_.push_back(copy);
    }

    void closeGroup()
    {
        if (excess_ > 0) {
            --excess_;
            return;
        }
        if (stack_.size() == 1) {
            finish();
            done_ = true;  // anything after the root group is not part of the document
            return;
        }
        const Dest closed = top().dest;
        stack_.pop_back();
        chDirty_ = true;
        if (closed == Dest::Pict && top().dest != Dest::Pict)
            insertPicture();
    }

    // ---- tokens

    void plainText()
    {
        const qsizetype start = pos_;
        while (pos_ < n_ && !kEndsText[p_[pos_]])
            ++pos_;
        const unsigned char* s = p_ + start;
        qsizetype len = pos_ - start;
        if (skip_ > 0) {
            const qsizetype k = std::min<qsizetype>(skip_, len);
            skip_ -= int(k);
            s += k;
            len -= k;
        }
        if (len == 0)
            return;
        // "{\* \foo": tolerate a space between the marker and its destination
        if (star_ && std::any_of(s, s + len, [](unsigned char c) { return c != ' '; }))
            star_ = false;
        textBytes(s, len);
    }

    void control()
    {
        if (pos_ >= n_)
            return;
        const unsigned char c = p_[pos_];
        if (IsAlpha(c)) {
            controlWord();
            return;
        }
        ++pos_;
        star_ = false;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < n_ && HexValue(p_[pos_]) >= 0) {
                value = value * 16 + HexValue(p_[pos_]);
                ++pos_;
                ++digits;
            }
            if (skip_ > 0) {
                --skip_;
                return;
            }
            if (digits > 0) {
                const auto byte = static_cast<unsigned char>(value);
                textBytes(&byte, 1);
            }
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (c) {
        case '*':
            star_ = true;
            break;
        case '{':
        case '}':
        case '\\':
            textBytes(&c, 1);
            break;
        case '~':
            textChar(0x00A0);
            break;
        case '-':
            textChar(0x00AD);
            break;
        case '_':
            textChar(0x2011);
            break;
        case '\r':
        case '\n':
            if (top().dest == Dest::Normal)
                paragraph();
            break;
        default:
            break;
        }
    }

    void controlWord()
    {
        const qsizetype start = pos_;
        while (pos_ < n_ && IsAlpha(p_[pos_]))
            ++pos_;
        const std::string_view name(reinterpret_cast<const char*>(p_ + start), size_t(pos_ - start));
        bool hasParam = false;
        int64_t param = 0;
        if (pos_ < n_ && (IsDigit(p_[pos_]) || (p_[pos_] == '-' && pos_ + 1 < n_ && IsDigit(p_[pos_ + 1])))) {
            hasParam = true;
            const bool negative = p_[pos_] == '-';
            if (negative)
                ++pos_;
            while (pos_ < n_ && IsDigit(p_[pos_])) {
                if (param < kParamLimit)
                    param = param * 10 + (p_[pos_] - '0');
                ++pos_;
            }
            if (negative)
                param = -param;
        }
        if (pos_ < n_ && p_[pos_] == ' ')
            ++pos_;

        const bool star = std::exchange(star_, false);
        const Keyword* keyword = name.size() <= 32 ? FindKeyword(name) : nullptr;
        const Kw kw = keyword ? keyword->kw : Kw::Unknown;

        if (kw == Kw::Bin) {
            binary(hasParam ? param : 0);
            if (skip_ > 0)
                --skip_;
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        Group& g = top();
        if (g.dest == Dest::Skip)
            return;
        if (g.dest == Dest::Upr) {
            // {\upr{ANSI text}{\*\ud{Unicode text}}}: read only the Unicode copy
            if (kw == Kw::Ud)
                g.dest = Dest::Normal;
            return;
        }
        if (star && !IsDestination(kw)) {
            g.dest = Dest::Skip;
            return;
        }
        const auto arg = [&](int64_t lo, int64_t hi, int64_t fallback) {
            return int(hasParam ? std::clamp(param, lo, hi) : fallback);
        };
        const bool on = !hasParam || param != 0;

        if (IsDestination(kw)) {
            destination(kw);
            return;
        }
        switch (kw) {
        case Kw::Uc:
            g.uc = arg(0, 255, 1);
            return;
        case Kw::U: {
            int64_t code = hasParam ? param : 0;
            if (code < 0)
                code += 65536;  // written as a signed 16-bit number
            if (code < 0 || code > 0x10FFFF)
                code = 0xFFFD;
            if (code >= 0xF020 && code <= 0xF0FF && currentCodePage() == kCodePageSymbol) {
                const char byte = char(code - 0xF000);
                code = DecodeCodePage(kCodePageSymbol, QByteArrayView(&byte, 1)).at(0).unicode();
            }
            const int fallback = g.uc;
            textChar(char32_t(code));
            skip_ = fallback;
            return;
        }
        default:
            break;
        }

        switch (g.dest) {
        case Dest::Normal:
            break;
        case Dest::FontTable:
        case Dest::FontAltName:
            fontTableWord(kw, arg);
            return;
        case Dest::ColorTable:
            if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
                color_[kw == Kw::Red ? 0 : kw == Kw::Green ? 1 : 2] = arg(0, 255, 0);
                colorSet_ = true;
            }
            return;
        case Dest::Pict:
            pictureWord(kw, arg);
            return;
        default:
            return;
        }

        switch (kw) {
        case Kw::Ansi:
            setDocCodePage(1252);
            break;
        case Kw::Mac:
            setDocCodePage(10000);
            break;
        case Kw::Pc:
            setDocCodePage(437);
            break;
        case Kw::Pca:
            setDocCodePage(850);
            break;
        case Kw::AnsiCpg:
            if (hasParam && param > 0)
                setDocCodePage(arg(1, 65535, 1252));
            break;
        case Kw::Deff:
            deff_ = arg(0, INT32_MAX, 0);
            ++tablesGen_;
            chDirty_ = true;
            break;
        case Kw::Plain: {
            const int link = g.ch.link;
            ch() = defaultChar_;
            g.ch.link = link;
            break;
        }
        case Kw::Bold:
            ch().bold = on;
            break;
        case Kw::Italic:
            ch().italic = on;
            break;
        case Kw::Underline:
            ch().underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
            break;
        case Kw::UnderlineDot:
            ch().underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
            break;
        case Kw::UnderlineDash:
            ch().underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
            break;
        case Kw::UnderlineWave:
            ch().underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
            break;
        case Kw::UnderlineNone:
            ch().underline = QTextCharFormat::NoUnderline;
            break;
        case Kw::Strike:
            ch().strike = on;
            break;
        case Kw::Hidden:
            ch().hidden = on;
            break;
        case Kw::Super:
            ch().vertical = 1;
            break;
        case Kw::Sub:
            ch().vertical = 2;
            break;
        case Kw::NoSuperSub:
            ch().vertical = 0;
            break;
        case Kw::Up:
            ch().vertical = arg(0, 1, 1) ? 1 : 0;
            break;
        case Kw::Dn:
            ch().vertical = arg(0, 1, 1) ? 2 : 0;
            break;
        case Kw::Caps:
            ch().caps = on ? 1 : 0;
            break;
        case Kw::SmallCaps:
            ch().caps = on ? 2 : 0;
            break;
        case Kw::Font:
            ch().font = arg(0, INT32_MAX, 0);
            break;
        case Kw::FontSize:
            ch().halfPoints = (hasParam && param > 0) ? arg(2, 3276, 24) : defaultChar_.halfPoints;
            break;
        case Kw::Fg:
            ch().fg = arg(0, INT32_MAX, 0);
            break;
        case Kw::Bg:
            ch().bg = arg(0, INT32_MAX, 0);
            break;
        case Kw::Char:
            textChar(keyword->ch);
            break;
        case Kw::Pard:
            g.para = ParaState{};
            break;
        case Kw::Par:
            paragraph();
            break;
        case Kw::Row:
            paragraph();
            break;
        case Kw::Line:
            textChar(QChar::LineSeparator);
            break;
        case Kw::Tab:
            textChar('\t');
            break;
        case Kw::Cell:
            // a tab between cells, but none after the last one of a row
            ++pendingCells_;
            break;
        case Kw::AlignLeft:
            g.para.align = 0;
            break;
        case Kw::AlignCenter:
            g.para.align = 1;
            break;
        case Kw::AlignRight:
            g.para.align = 2;
            break;
        case Kw::AlignJustify:
            g.para.align = 3;
            break;
        case Kw::LeftIndent:
            g.para.left = arg(-kMaxTwips, kMaxTwips, 0);
            break;
        case Kw::RightIndent:
            g.para.right = arg(-kMaxTwips, kMaxTwips, 0);
            break;
        case Kw::FirstIndent:
            g.para.first = arg(-kMaxTwips, kMaxTwips, 0);
            break;
        case Kw::SpaceBefore:
            g.para.before = arg(0, kMaxTwips, 0);
            break;
        case Kw::SpaceAfter:
            g.para.after = arg(0, kMaxTwips, 0);
            break;
        default:
            break;
        }
    }

    void destination(Kw kw)
    {
        Group& g = top();
        switch (kw) {
        case Kw::FontTable:
            g.dest = Dest::FontTable;
            hasCurFont_ = false;
            break;
        case Kw::FontAltName:
            g.dest = g.dest == Dest::FontTable ? Dest::FontAltName : Dest::Skip;
            break;
        case Kw::ColorTable:
            g.dest = Dest::ColorTable;
            colors_.clear();
            color_ = {0, 0, 0};
            colorSet_ = false;
            ++tablesGen_;
            break;
        case Kw::Pict:
            if (g.dest == Dest::Normal) {
                g.dest = Dest::Pict;
                picture_ = Picture{};
            } else {
                g.dest = Dest::Skip;
            }
            break;
        case Kw::FieldInst:
            if (g.dest == Dest::Normal) {
                g.dest = Dest::FieldInst;
                fieldInst_.clear();
            } else {
                g.dest = Dest::Skip;
            }
            break;
        case Kw::Field:
            fieldInst_.clear();
            break;
        case Kw::FieldResult:
            if (g.dest == Dest::Normal) {
                const QString href = HyperlinkTarget(fieldInst_);
                if (!href.isEmpty()) {
                    links_.push_back(href);
                    ch().link = int(links_.size()) - 1;
                }
            }
            break;
        case Kw::Upr:
            if (g.dest == Dest::Normal)
                g.dest = Dest::Upr;
            break;
        case Kw::Shape:
            g.dest = g.dest == Dest::Normal || g.dest == Dest::Shape ? Dest::Shape : Dest::Skip;
            break;
        case Kw::ShapeText:
            if (g.dest != Dest::Normal)
                g.dest = g.dest == Dest::Shape ? Dest::Normal : Dest::Skip;
            break;
        case Kw::ShapeProperty:
            g.dest = g.dest == Dest::Normal || g.dest == Dest::Shape ? Dest::ShapeProp : Dest::Skip;
            shapePropName_.clear();
            break;
        case Kw::ShapePropName:
            g.dest = g.dest == Dest::ShapeProp ? Dest::ShapePropName : Dest::Skip;
            break;
        case Kw::ShapePropValue:
            // the picture of a picture shape is its "pib" property; the shape's result,
            // which repeats it for older readers, is skipped
            g.dest = g.dest == Dest::ShapeProp && shapePropName_ == "pib" ? Dest::Normal : Dest::Skip;
            break;
        case Kw::SkipDest:
            g.dest = Dest::Skip;
            break;
        default:  // Transparent, Ud
            break;
        }
    }

    template <class Arg>
    void fontTableWord(Kw kw, const Arg& arg)
    {
        switch (kw) {
        case Kw::Font:
            curFont_ = arg(0, INT32_MAX, 0);
            hasCurFont_ = true;
            fonts_[curFont_] = FontEntry{};
            ++tablesGen_;
            break;
        case Kw::FontCharset:
            if (hasCurFont_) {
                fonts_[curFont_].charset = arg(0, 255, 0);
                ++tablesGen_;
            }
            break;
        case Kw::FontCpg:
            if (hasCurFont_) {
                fonts_[curFont_].cpg = arg(0, 65535, 0);
                ++tablesGen_;
            }
            break;
        default:
            break;
        }
    }

    template <class Arg>
    void pictureWord(Kw kw, const Arg& arg)
    {
        switch (kw) {
        case Kw::PngBlip:
            picture_.kind = Picture::Png;
            break;
        case Kw::JpegBlip:
            picture_.kind = Picture::Jpeg;
            break;
        case Kw::OtherBlip:
            picture_.kind = Picture::Other;
            picture_.data.clear();
            break;
        case Kw::PicWGoal:
            picture_.goalW = arg(0, 1000000, 0);
            break;
        case Kw::PicHGoal:
            picture_.goalH = arg(0, 1000000, 0);
            break;
        case Kw::PicScaleX:
            picture_.scaleX = arg(1, 1000, 100);
            break;
        case Kw::PicScaleY:
            picture_.scaleY = arg(1, 1000, 100);
            break;
        default:
            break;
        }
    }

    void binary(int64_t count)
    {
        const qsizetype n = qsizetype(std::clamp<int64_t>(count, 0, n_ - pos_));
        if (skip_ == 0 && top().dest == Dest::Pict && wantPictureData())
            picture_.data.append(reinterpret_cast<const char*>(p_ + pos_), n);
        pos_ += n;
    }

    // ---- text by destination

    void textBytes(const unsigned char* s, qsizetype len)
    {
        switch (top().dest) {
        case Dest::Normal: {
            if (top().ch.hidden)
                return;
            qsizetype i = 0;
            while (i < len) {
                qsizetype j = i;
                while (j < len && s[j] >= 0x20)
                    ++j;
                if (j > i)
                    appendBytes(s + i, j - i);
                if (j < len) {
                    if (s[j] == '\t')
                        appendChar('\t');
                    ++j;  // other C0 bytes, NUL included, carry no text
                }
                i = j;
            }
            break;
        }
        case Dest::FontTable:
        case Dest::FontAltName: {
            if (!hasCurFont_)
                return;
            FontEntry& font = fonts_[curFont_];
            const bool alt = top().dest == Dest::FontAltName;
            QByteArray& name = alt ? font.alt : font.name;
            bool& done = alt ? font.altDone : font.nameDone;
            for (qsizetype i = 0; i < len && !done; ++i) {
                if (s[i] == ';')
                    done = true;
                else if (name.size() < kMaxNameBytes)
                    name.append(char(s[i]));
            }
            font.familiesValid = false;
            ++tablesGen_;
            break;
        }
        case Dest::ColorTable:
            for (qsizetype i = 0; i < len; ++i) {
                if (s[i] != ';')
                    continue;
                colors_.push_back(colorSet_ ? QColor(color_[0], color_[1], color_[2]) : QColor());
                color_ = {0, 0, 0};
                colorSet_ = false;
            }
            break;
        case Dest::Pict:
            if (!wantPictureData())
                return;
            for (qsizetype i = 0; i < len; ++i) {
                const int v = HexValue(s[i]);
                if (v < 0)
                    continue;
                if (picture_.nibble < 0) {
                    picture_.nibble = v;
                } else {
                    picture_.data.append(char(picture_.nibble * 16 + v));
                    picture_.nibble = -1;
                }
            }
            break;
        case Dest::ShapePropName:
            for (qsizetype i = 0; i < len && shapePropName_.size() < kMaxNameBytes; ++i) {
                if (s[i] != ' ')
                    shapePropName_.append(char(s[i]));
            }
            break;
        case Dest::FieldInst:
            if (fieldInst_.size() < kMaxFieldInst)
                fieldInst_ += DecodeCodePage(currentCodePage(),
                                             QByteArrayView(reinterpret_cast<const char*>(s),
                                                            std::min<qsizetype>(len, kMaxFieldInst)));
            break;
        default:
            break;
        }
    }

    void textChar(char32_t c)
    {
        switch (top().dest) {
        case Dest::Normal:
            if (!top().ch.hidden)
                appendChar(c);
            break;
        case Dest::FieldInst:
            if (fieldInst_.size() < kMaxFieldInst)
                fieldInst_ += QString::fromUcs4(&c, 1);
            break;
        default:
            break;
        }
    }

    bool wantPictureData() const
    {
        return picture_.kind == Picture::Png || picture_.kind == Picture::Jpeg;
    }

    // ---- runs: characters of one format gathered for a single insertText

    void prepareRun()
    {
        if (chDirty_) {
            const CharState& cs = top().ch;
            if (!runValid_ || !(cs == runCh_)) {
                flushRun();
                runCh_ = cs;
                runValid_ = true;
            }
            chDirty_ = false;
        }
        if (pendingCells_ > 0) {
            decodeBytes();
            runText_.append(QString(pendingCells_, QLatin1Char('\t')));
            pendingCells_ = 0;
        }
    }

    void appendBytes(const unsigned char* s, qsizetype len)
    {
        prepareRun();
        const int cp = currentCodePage();
        if (!runBytes_.isEmpty() && cp != runBytesCp_)
            decodeBytes();
        runBytesCp_ = cp;
        runBytes_.append(reinterpret_cast<const char*>(s), len);
    }

    void appendChar(char32_t c)
    {
        prepareRun();
        decodeBytes();
        if (c > 0xFFFF) {
            runText_.append(QChar(QChar::highSurrogate(c)));
            runText_.append(QChar(QChar::lowSurrogate(c)));
        } else {
            runText_.append(QChar(char16_t(c)));
        }
    }

    void decodeBytes()
    {
        if (runBytes_.isEmpty())
            return;
        runText_.append(DecodeCodePage(runBytesCp_, runBytes_));
        runBytes_.resize(0);
    }

    // Keeps out what QTextDocument treats as structure or cannot hold: C0 controls but tab,
    // paragraph separators, frame markers, object replacement characters, lone surrogates.
    static void Sanitize(QString& s)
    {
        QChar* d = s.data();
        const qsizetype n = s.size();
        qsizetype w = 0;
        for (qsizetype r = 0; r < n; ++r) {
            char16_t c = d[r].unicode();
            if (c < 0x20 && c != '\t')
                continue;
            if (c == 0xFDD0 || c == 0xFDD1)
                continue;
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

    void flushRun()
    {
        decodeBytes();
        if (runText_.isEmpty())
            return;
        Sanitize(runText_);
        if (!runText_.isEmpty()) {
            ensureBlock();
            applyBlockFormat();
            cur_.insertText(runText_, charFormat(runCh_));
            blockHasText_ = true;
        }
        runText_.resize(0);
    }

    // ---- paragraphs: a \par opens its block lazily, so a final \par adds no empty line

    void ensureBlock()
    {
        if (!pendingPar_)
            return;
        // one call, formats included: cheaper than formatting the block afterwards
        const Group& g = top();
        cur_.insertBlock(blockFormat(g.para), charFormat(g.ch));
        pendingPar_ = false;
        blockPara_ = g.para;
        blockFormatted_ = true;
        blockChar_ = g.ch;
        blockCharValid_ = true;
        blockHasText_ = false;
    }

    void applyBlockFormat()
    {
        const ParaState& ps = top().para;
        if (blockFormatted_ && ps == blockPara_)
            return;
        cur_.setBlockFormat(blockFormat(ps));
        blockPara_ = ps;
        blockFormatted_ = true;
    }

    void paragraph()
    {
        flushRun();
        pendingCells_ = 0;
        ensureBlock();
        applyBlockFormat();  // the properties in force at \par are the paragraph's
        if (!blockHasText_ && (!blockCharValid_ || !(blockChar_ == top().ch))) {
            cur_.setBlockCharFormat(charFormat(top().ch));  // empty lines keep their height
            blockChar_ = top().ch;
            blockCharValid_ = true;
        }
        pendingPar_ = true;
    }

    void finish()
    {
        flushRun();
        if (!pendingPar_ && blockHasText_)
            applyBlockFormat();
    }

    void insertPicture()
    {
        Picture pic = std::exchange(picture_, Picture{});
        if (top().dest != Dest::Normal || top().ch.hidden || pic.data.isEmpty())
            return;
        QImage image;
        if (!image.loadFromData(pic.data, pic.kind == Picture::Png ? "PNG" : "JPEG") || image.isNull())
            return;
        const QString name = QStringLiteral("rtfimage:%1").arg(++imageCount_);
        doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double w = (pic.goalW > 0 ? pic.goalW / 15.0 : image.width()) * pic.scaleX / 100.0;
        const double h = (pic.goalH > 0 ? pic.goalH / 15.0 : image.height()) * pic.scaleY / 100.0;
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(std::clamp(w, 1.0, 16384.0));
        format.setHeight(std::clamp(h, 1.0, 16384.0));
        flushRun();
        ensureBlock();
        applyBlockFormat();
        cur_.insertImage(format);
        blockHasText_ = true;
    }

    // ---- formats

    QTextBlockFormat blockFormat(const ParaState& ps)
    {
        if (blockFormatCacheValid_ && ps == blockFormatKey_)
            return blockFormatCache_;
        static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        QTextBlockFormat f;
        f.setAlignment(kAlign[ps.align & 3]);
        // twips to pixels at 96 dpi
        f.setLeftMargin(ps.left / 15.0);
        f.setRightMargin(ps.right / 15.0);
        f.setTextIndent(ps.first / 15.0);
        f.setTopMargin(ps.before / 15.0);
        f.setBottomMargin(ps.after / 15.0);
        blockFormatCache_ = f;
        blockFormatKey_ = ps;
        blockFormatCacheValid_ = true;
        return f;
    }

    QColor colorAt(int index) const
    {
        return index >= 0 && index < qsizetype(colors_.size()) ? colors_[size_t(index)] : QColor();
    }

    const QStringList& familiesOf(int fontIndex)
    {
        auto it = fonts_.find(fontIndex);
        if (it == fonts_.end())
            return defaultFamilies_;
        FontEntry& font = *it;
        if (!font.familiesValid) {
            const int cp = entryCodePage(font);
            QStringList list;
            const auto add = [&list](const QString& family) {
                if (!family.isEmpty() && !list.contains(family))
                    list.append(family);
            };
            const QString name = DecodeCodePage(cp, font.name).trimmed();
            add(name);
            add(DecodeCodePage(cp, font.alt).trimmed());
            // Windows 3.1 aliases such as "Arial CYR" name a charset, not a face
            for (const char* suffix : {" CYR", " Cyr", " CE", " Greek", " Tur", " Baltic"}) {
                if (name.endsWith(QLatin1String(suffix)))
                    add(name.chopped(qsizetype(qstrlen(suffix))));
            }
            font.families = list;
            font.familiesValid = true;
        }
        return font.families.isEmpty() ? defaultFamilies_ : font.families;
    }

    QTextCharFormat charFormat(const CharState& cs)
    {
        // documents alternate between a handful of formats; rebuilding each is the costly part
        if (formatGen_ != tablesGen_) {
            formats_.clear();
            formatGen_ = tablesGen_;
        }
        for (const auto& [key, format] : formats_) {
            if (key == cs)
                return format;
        }
        QTextCharFormat f;
        const QStringList& families = familiesOf(cs.font >= 0 ? cs.font : deff_);
        f.setFontFamilies(families);
        f.setFontPointSize(cs.halfPoints / 2.0);
        f.setFontWeight(cs.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(cs.italic);
        f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(cs.underline));
        f.setFontStrikeOut(cs.strike);
        if (const QColor c = colorAt(cs.fg); c.isValid())
            f.setForeground(c);
        if (const QColor c = colorAt(cs.bg); c.isValid())
            f.setBackground(c);
        if (cs.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (cs.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (cs.caps == 1)
            f.setFontCapitalization(QFont::AllUppercase);
        else if (cs.caps == 2)
            f.setFontCapitalization(QFont::SmallCaps);
        if (cs.link >= 0 && cs.link < qsizetype(links_.size())) {
            f.setAnchor(true);
            f.setAnchorHref(links_[size_t(cs.link)]);
        }
        if (formats_.size() >= kFormatCacheSize)
            formats_.erase(formats_.begin());
        formats_.emplace_back(cs, f);
        return f;
    }

    // ---- code pages

    void setDocCodePage(int cp)
    {
        docCp_ = cp;
        ++tablesGen_;
    }

    int entryCodePage(const FontEntry& font) const
    {
        if (font.cpg > 0)
            return font.cpg;
        const int cp = font.charset >= 0 ? CodePageForCharset(font.charset) : 0;
        return cp != 0 ? cp : docCp_;
    }

    int currentCodePage()
    {
        const int index = top().ch.font >= 0 ? top().ch.font : deff_;
        if (index != cpFont_ || cpGen_ != tablesGen_) {
            const auto it = fonts_.constFind(index);
            cpCached_ = it != fonts_.cend() ? entryCodePage(*it) : docCp_;
            cpFont_ = index;
            cpGen_ = tablesGen_;
        }
        return cpCached_;
    }

    // HYPERLINK "url" [\o "tip"] or HYPERLINK \l "bookmark"
    static QString HyperlinkTarget(const QString& instruction)
    {
        const QString s = instruction.trimmed();
        static const QString kWord = QStringLiteral("HYPERLINK");
        if (!s.startsWith(kWord, Qt::CaseInsensitive))
            return {};
        qsizetype i = kWord.size();
        const auto readArg = [&]() {
            while (i < s.size() && s[i].isSpace())
                ++i;
            QString arg;
            if (i < s.size() && s[i] == QLatin1Char('"')) {
                ++i;
                while (i < s.size() && s[i] != QLatin1Char('"'))
                    arg += s[i++];
                ++i;
            } else {
                while (i < s.size() && !s[i].isSpace())
                    arg += s[i++];
            }
            return arg;
        };
        QString target;
        bool local = false;
        while (i < s.size()) {
            while (i < s.size() && s[i].isSpace())
                ++i;
            if (i >= s.size())
                break;
            if (s[i] == QLatin1Char('\\')) {
                const QChar sw = i + 1 < s.size() ? s[i + 1] : QChar();
                i += 2;
                if (sw == QLatin1Char('l'))
                    local = true;
                else if (sw == QLatin1Char('o') || sw == QLatin1Char('t'))
                    readArg();
                continue;
            }
            const QString arg = readArg();
            if (target.isEmpty())
                target = arg;
        }
        if (target.isEmpty())
            return {};
        return local ? QLatin1Char('#') + target : target;
    }

    // input
    const unsigned char* p_;
    qsizetype n_;
    qsizetype pos_ = 0;
    bool done_ = false;

    // output
    QTextDocument& doc_;
    QTextCursor cur_;
    CharState defaultChar_;
    QStringList defaultFamilies_;

    // group state
    std::vector<Group> stack_;
    qsizetype excess_ = 0;  // groups opened beyond kRtfMaxGroupDepth
    bool star_ = false;     // \* seen, waiting for its destination word
    int skip_ = 0;          // \uN fallback characters still to drop

    // document tables
    int docCp_ = 1252;
    int deff_ = 0;
    QHash<int, FontEntry> fonts_;
    int curFont_ = 0;
    bool hasCurFont_ = false;
    std::vector<QColor> colors_;
    std::array<int, 3> color_{};
    bool colorSet_ = false;
    int tablesGen_ = 0;  // bumped whenever a table or the document code page changes
    Picture picture_;
    int imageCount_ = 0;
    QString fieldInst_;
    std::vector<QString> links_;
    QByteArray shapePropName_;

    // current run
    CharState runCh_;
    bool runValid_ = false;
    bool chDirty_ = true;
    QString runText_;
    QByteArray runBytes_;
    int runBytesCp_ = 1252;
    int pendingCells_ = 0;

    // current block
    bool pendingPar_ = false;
    bool blockFormatted_ = false;
    bool blockHasText_ = false;
    ParaState blockPara_;
    CharState blockChar_;  // char format the empty block was given
    bool blockCharValid_ = false;

    // caches
    int cpFont_ = -1;
    int cpGen_ = -1;
    int cpCached_ = 1252;
    QTextBlockFormat blockFormatCache_;
    ParaState blockFormatKey_;
    bool blockFormatCacheValid_ = false;
    static constexpr size_t kFormatCacheSize = 32;
    std::vector<std::pair<CharState, QTextCharFormat>> formats_;
    int formatGen_ = -1;
};

}  // namespace

bool LooksLikeRtf(QByteArrayView data)
{
    return RtfStart(data) >= 0;
}

RtfResult ReadRtf(QByteArrayView data, QTextDocument& doc, const QFont& defaultFont)
{
    const qsizetype start = RtfStart(data);
    if (start < 0)
        return {false, QStringLiteral("the data is not RTF: it does not start with {\\rtf")};
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QString warning;
    {
        Reader reader(data, doc, defaultFont);
        warning = reader.run(start);
    }
    doc.setUndoRedoEnabled(undo);
    return {true, warning};
}

}  // namespace kp
