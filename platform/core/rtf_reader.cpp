#include "rtf_reader.h"

#include "codepages.h"
#include "rtf/keywords.h"
#include "fonts.h"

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
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kp {
namespace {

using rtf::FindKeyword;
using rtf::Keyword;
using rtf::Kind;
using rtf::Kw;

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

// A control word's parameter, read once and clamped by whoever uses it.
struct Param {
    bool given = false;
    int64_t value = 0;

    int clamp(int64_t lo, int64_t hi, int64_t fallback) const
    {
        return int(given ? std::clamp(value, lo, hi) : fallback);
    }
    bool on() const { return !given || value != 0; }  // of a toggle
};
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
// whose name ShapePropName collects. ShapeResult: the shape drawn for older readers, of
// which only pictures are read.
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
    ShapePropName,
    ShapeResult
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
    int shapeImages = 0;  // pictures shown when the innermost \shp or \shpgrp began
};

// ---- font table: {\fonttbl{\f0\fcharset204{\*\fname Arial;}Arial CYR;}...}

struct RtfFace {
    QStringList families;
    int stretch = 100;
};

class FontTable {
public:
    // Each returns true when what the table tells about its fonts has changed.
    bool word(Kw kw, const Param& param)
    {
        switch (kw) {
        case Kw::Font:
            current_ = param.clamp(0, INT32_MAX, 0);
            hasCurrent_ = true;
            fonts_[current_] = Entry{};
            return true;
        case Kw::FontCharset:
            if (!hasCurrent_)
                return false;
            fonts_[current_].charset = param.clamp(0, 255, 0);
            return true;
        case Kw::FontCpg:
            if (!hasCurrent_)
                return false;
            fonts_[current_].cpg = param.clamp(0, 65535, 0);
            return true;
        default:
            return false;
        }
    }

    void begin() { hasCurrent_ = false; }

    // The font's name, or with `alt` its {\*\fname}; both end at ';'.
    bool text(const unsigned char* s, qsizetype len, bool alt)
    {
        if (!hasCurrent_)
            return false;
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

    // Code page of the font's text: its \cpg, else its charset's page, else the document's.
    int codePage(int index, int docCp) const
    {
        const auto it = fonts_.constFind(index);
        return it != fonts_.cend() ? EntryCodePage(*it, docCp) : docCp;
    }

    // How to draw the font's runs, or null when the table names none.
    const RtfFace* face(int index, int docCp)
    {
        auto it = fonts_.find(index);
        if (it == fonts_.end())
            return nullptr;
        Entry& font = *it;
        if (!font.faceValid) {
            const int cp = EntryCodePage(font, docCp);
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
            // A Windows face is drawn by its local twin at the twin's width, not at the width
            // of the view's own font, which may be narrowed for a face of its own.
            const auto known = std::find_if(list.cbegin(), list.cend(),
                                            [](const QString& family) { return FamilyFor(family) != family; });
            font.face.stretch = known != list.cend() ? StretchFor(*known) : 100;
            if (known != list.cend())
                add(FamilyFor(*known));
            font.face.families = list;
            font.faceValid = true;
        }
        return font.face.families.isEmpty() ? nullptr : &font.face;
    }

private:
    struct Entry {
        QByteArray name;
        QByteArray alt;  // {\*\fname}: the real face behind names like "Arial CYR"
        bool nameDone = false;
        bool altDone = false;
        int charset = -1;
        int cpg = 0;
        RtfFace face;
        bool faceValid = false;
    };

    static int EntryCodePage(const Entry& font, int docCp)
    {
        if (font.cpg > 0)
            return font.cpg;
        const int cp = font.charset >= 0 ? CodePageForCharset(font.charset) : 0;
        return cp != 0 ? cp : docCp;
    }

    QHash<int, Entry> fonts_;
    int current_ = 0;
    bool hasCurrent_ = false;
};

// ---- colour table: {\colortbl;\red128\green0\blue0;}, an empty entry meaning "auto"

class ColorTable {
public:
    void begin()
    {
        colors_.clear();
        pending_ = {0, 0, 0};
        pendingSet_ = false;
    }

    void word(Kw kw, const Param& param)
    {
        if (kw != Kw::Red && kw != Kw::Green && kw != Kw::Blue)
            return;
        pending_[kw == Kw::Red ? 0 : kw == Kw::Green ? 1 : 2] = param.clamp(0, 255, 0);
        pendingSet_ = true;
    }

    void text(const unsigned char* s, qsizetype len)
    {
        for (qsizetype i = 0; i < len; ++i) {
            if (s[i] != ';')
                continue;
            colors_.push_back(pendingSet_ ? QColor(pending_[0], pending_[1], pending_[2]) : QColor());
            pending_ = {0, 0, 0};
            pendingSet_ = false;
        }
    }

    QColor at(int index) const
    {
        return index >= 0 && index < qsizetype(colors_.size()) ? colors_[size_t(index)] : QColor();
    }

private:
    std::vector<QColor> colors_;
    std::array<int, 3> pending_{};
    bool pendingSet_ = false;
};

// ---- picture: {\pict\pngblip\picwgoal90\pichgoal60 89504e47...}; PNG and JPEG are kept

class PictureReader {
public:
    struct Image {
        QImage image;
        double width = 0;  // pixels at 96 dpi
        double height = 0;
    };

    void begin() { *this = PictureReader{}; }

    void word(Kw kw, const Param& param)
    {
        switch (kw) {
        case Kw::PngBlip:
            kind_ = Png;
            break;
        case Kw::JpegBlip:
            kind_ = Jpeg;
            break;
        case Kw::OtherBlip:
            kind_ = Other;
            data_.clear();
            break;
        case Kw::PicWGoal:
            goalW_ = param.clamp(0, 1000000, 0);
            break;
        case Kw::PicHGoal:
            goalH_ = param.clamp(0, 1000000, 0);
            break;
        case Kw::PicScaleX:
            scaleX_ = param.clamp(1, 1000, 100);
            break;
        case Kw::PicScaleY:
            scaleY_ = param.clamp(1, 1000, 100);
            break;
        default:
            break;
        }
    }

    void hex(const unsigned char* s, qsizetype len)
    {
        if (!wantsData())
            return;
        for (qsizetype i = 0; i < len; ++i) {
            const int v = HexValue(s[i]);
            if (v < 0)
                continue;
            if (nibble_ < 0) {
                nibble_ = v;
            } else {
                data_.append(char(nibble_ * 16 + v));
                nibble_ = -1;
            }
        }
    }

    void binary(const unsigned char* s, qsizetype len)
    {
        if (wantsData())
            data_.append(reinterpret_cast<const char*>(s), len);
    }

    // The decoded picture and its size on the page; empty when it is not PNG/JPEG or broken.
    std::optional<Image> take()
    {
        const PictureReader pic = std::exchange(*this, PictureReader{});
        if (pic.data_.isEmpty())
            return std::nullopt;
        Image out;
        if (!out.image.loadFromData(pic.data_, pic.kind_ == Png ? "PNG" : "JPEG") || out.image.isNull())
            return std::nullopt;
        out.width = (pic.goalW_ > 0 ? pic.goalW_ / 15.0 : out.image.width()) * pic.scaleX_ / 100.0;
        out.height = (pic.goalH_ > 0 ? pic.goalH_ / 15.0 : out.image.height()) * pic.scaleY_ / 100.0;
        return out;
    }

private:
    enum Format { None, Png, Jpeg, Other };

    bool wantsData() const { return kind_ == Png || kind_ == Jpeg; }

    Format kind_ = None;
    QByteArray data_;
    int nibble_ = -1;
    int goalW_ = 0;  // twips
    int goalH_ = 0;
    int scaleX_ = 100;
    int scaleY_ = 100;
};

// ---- field: {\field{\*\fldinst HYPERLINK "url"}{\fldrslt shown text}}

class FieldReader {
public:
    void begin() { instruction_.clear(); }

    void append(const QString& text)
    {
        if (instruction_.size() < kMaxFieldInst)
            instruction_ += text.left(kMaxFieldInst);
    }

    bool full() const { return instruction_.size() >= kMaxFieldInst; }

    // The link the result stands for, or empty when the field is no hyperlink.
    QString target() const { return HyperlinkTarget(instruction_); }

private:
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

    QString instruction_;
};

// ---- shape: {\shp{\*\shpinst{\sp{\sn fFilled}{\sv 0}}...{\shptxt text}}{\shprslt ...}}
// A shape's words and text are its properties; only the text of a text box and the picture
// of a picture shape (its "pib" property) are document text. The result for older readers
// repeats them: its text is never read, its pictures only when the shape showed none.

class ShapeReader {
public:
    // The destination a shape word opens inside a group whose destination is `outer`.
    Dest enter(Kw kw, Dest outer, bool shapeShowedPicture)
    {
        const bool inText = outer == Dest::Normal || outer == Dest::Shape;
        switch (kw) {
        case Kw::Shape:
        case Kw::ShapeInstance:
            return inText ? Dest::Shape : Dest::Skip;
        case Kw::ShapeResult:
            return inText && !shapeShowedPicture ? Dest::ShapeResult : Dest::Skip;
        case Kw::ShapeText:
            return inText ? Dest::Normal : Dest::Skip;
        case Kw::ShapeProperty:
            name_.clear();
            return inText ? Dest::ShapeProp : Dest::Skip;
        case Kw::ShapePropName:
            return outer == Dest::ShapeProp ? Dest::ShapePropName : Dest::Skip;
        case Kw::ShapePropValue:
            return outer == Dest::ShapeProp && name_ == "pib" ? Dest::Normal : Dest::Skip;
        default:
            return Dest::Skip;
        }
    }

    void name(const unsigned char* s, qsizetype len)
    {
        for (qsizetype i = 0; i < len && name_.size() < kMaxNameBytes; ++i) {
            if (s[i] != ' ')
                name_.append(char(s[i]));
        }
    }

private:
    QByteArray name_;
};

// ---- the reader: tokens, groups, the dispatcher, and the document it writes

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
        // Cleared inside the edit block, the document sees one change from empty to whole, as
        // with setHtml; its layout then lays out what is shown first and the rest when idle,
        // where a change that also touched the old content is laid out all at once.
        cur_.beginEditBlock();
        doc_.clear();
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
        if (top().dest != Dest::Pict && IsDoubleByteCodePage(currentCodePage())) {
            // A raw lead byte takes the next byte as its trail, even a '\\', '{' or '}'.
            const int cp = currentCodePage();
            while (pos_ < n_ && !kEndsText[p_[pos_]]) {
                const bool pair = IsLeadByte(cp, p_[pos_]) && pos_ + 1 < n_ && p_[pos_ + 1] != '\r'
                    && p_[pos_ + 1] != '\n';
                pos_ += pair ? 2 : 1;
            }
        } else {
            while (pos_ < n_ && !kEndsText[p_[pos_]])
                ++pos_;
        }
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

    // Reads "\name[-]digits[ ]" and hands the word to the dispatcher.
    void controlWord()
    {
        const qsizetype start = pos_;
        while (pos_ < n_ && IsAlpha(p_[pos_]))
            ++pos_;
        const std::string_view name(reinterpret_cast<const char*>(p_ + start), size_t(pos_ - start));
        Param param;
        if (pos_ < n_ && (IsDigit(p_[pos_]) || (p_[pos_] == '-' && pos_ + 1 < n_ && IsDigit(p_[pos_ + 1])))) {
            param.given = true;
            const bool negative = p_[pos_] == '-';
            if (negative)
                ++pos_;
            while (pos_ < n_ && IsDigit(p_[pos_])) {
                if (param.value < kParamLimit)
                    param.value = param.value * 10 + (p_[pos_] - '0');
                ++pos_;
            }
            if (negative)
                param.value = -param.value;
        }
        if (pos_ < n_ && p_[pos_] == ' ')
            ++pos_;

        const bool star = std::exchange(star_, false);
        const Keyword* keyword = name.size() <= 32 ? FindKeyword(name) : nullptr;
        dispatch(keyword, param, star);
    }

    // ---- the dispatcher

    void dispatch(const Keyword* keyword, const Param& param, bool star)
    {
        const Kw kw = keyword ? keyword->kw : Kw::Unknown;
        if (kw == Kw::Bin) {
            binary(param.given ? param.value : 0);
            if (skip_ > 0)
                --skip_;
            return;
        }
        if (skip_ > 0) {  // a word stands for one fallback character of \uN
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
            if (g.dest == Dest::Normal)
                textChar(keyword->ch);
            return;
        }
        if (kw == Kw::Uc || kw == Kw::U) {  // in every destination
            unicodeWord(kw, param);
            return;
        }
        switch (g.dest) {
        case Dest::Normal:
            documentWord(kw, param);
            break;
        case Dest::FontTable:
        case Dest::FontAltName:
            if (fonts_.word(kw, param))
                tablesChanged();
            break;
        case Dest::ColorTable:
            colors_.word(kw, param);
            break;
        case Dest::Pict:
            picture_.word(kw, param);
            break;
        default:  // fields, shapes: their words carry no text
            break;
        }
    }

    void destination(Kw kw)
    {
        Group& g = top();
        switch (kw) {
        case Kw::FontTable:
            g.dest = Dest::FontTable;
            fonts_.begin();
            break;
        case Kw::FontAltName:
            g.dest = g.dest == Dest::FontTable ? Dest::FontAltName : Dest::Skip;
            break;
        case Kw::ColorTable:
            g.dest = Dest::ColorTable;
            colors_.begin();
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
        case Kw::Field:
            field_.begin();
            break;
        case Kw::FieldResult:
            if (g.dest == Dest::Normal) {
                const QString href = field_.target();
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
            g.shapeImages = imageCount_;
            g.dest = shape_.enter(kw, g.dest, false);
            break;
        case Kw::ShapeInstance:
        case Kw::ShapeResult:
        case Kw::ShapeText:
        case Kw::ShapeProperty:
        case Kw::ShapePropName:
        case Kw::ShapePropValue:
            g.dest = shape_.enter(kw, g.dest, imageCount_ != g.shapeImages);
            break;
        case Kw::SkipDest:
            g.dest = Dest::Skip;
            break;
        default:  // Transparent, Ud
            break;
        }
    }

    void unicodeWord(Kw kw, const Param& param)
    {
        if (kw == Kw::Uc) {
            top().uc = param.clamp(0, 255, 1);
            return;
        }
        int64_t code = param.given ? param.value : 0;
        if (code < 0)
            code += 65536;  // written as a signed 16-bit number
        if (code < 0 || code > 0x10FFFF)
            code = 0xFFFD;
        if (code >= 0xF020 && code <= 0xF0FF && currentCodePage() == kCodePageSymbol) {
            const char byte = char(code - 0xF000);
            code = DecodeCodePage(kCodePageSymbol, QByteArrayView(&byte, 1)).at(0).unicode();
        }
        const int fallback = top().uc;
        textChar(char32_t(code));
        skip_ = fallback;
    }

    // Words of the document text: its code page, character and paragraph properties, breaks.
    void documentWord(Kw kw, const Param& param)
    {
        Group& g = top();
        const bool on = param.on();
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
            if (param.given && param.value > 0)
                setDocCodePage(param.clamp(1, 65535, 1252));
            break;
        case Kw::Deff:
            deff_ = param.clamp(0, INT32_MAX, 0);
            tablesChanged();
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
            ch().vertical = param.clamp(0, 1, 1) ? 1 : 0;
            break;
        case Kw::Dn:
            ch().vertical = param.clamp(0, 1, 1) ? 2 : 0;
            break;
        case Kw::Caps:
            ch().caps = on ? 1 : 0;
            break;
        case Kw::SmallCaps:
            ch().caps = on ? 2 : 0;
            break;
        case Kw::Font:
            ch().font = param.clamp(0, INT32_MAX, 0);
            break;
        case Kw::FontSize:
            ch().halfPoints = (param.given && param.value > 0) ? param.clamp(2, 3276, 24) : defaultChar_.halfPoints;
            break;
        case Kw::Fg:
            ch().fg = param.clamp(0, INT32_MAX, 0);
            break;
        case Kw::Bg:
            ch().bg = param.clamp(0, INT32_MAX, 0);
            break;
        case Kw::Pard:
            g.para = ParaState{};
            break;
        case Kw::Par:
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
            g.para.left = param.clamp(-kMaxTwips, kMaxTwips, 0);
            break;
        case Kw::RightIndent:
            g.para.right = param.clamp(-kMaxTwips, kMaxTwips, 0);
            break;
        case Kw::FirstIndent:
            g.para.first = param.clamp(-kMaxTwips, kMaxTwips, 0);
            break;
        case Kw::SpaceBefore:
            g.para.before = param.clamp(0, kMaxTwips, 0);
            break;
        case Kw::SpaceAfter:
            g.para.after = param.clamp(0, kMaxTwips, 0);
            break;
        default:
            break;
        }
    }

    void binary(int64_t count)
    {
        const qsizetype n = qsizetype(std::clamp<int64_t>(count, 0, n_ - pos_));
        if (skip_ == 0 && top().dest == Dest::Pict)
            picture_.binary(p_ + pos_, n);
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
        case Dest::FontAltName:
            if (fonts_.text(s, len, top().dest == Dest::FontAltName))
                tablesChanged();
            break;
        case Dest::ColorTable:
            colors_.text(s, len);
            break;
        case Dest::Pict:
            picture_.hex(s, len);
            break;
        case Dest::ShapePropName:
            shape_.name(s, len);
            break;
        case Dest::FieldInst:
            if (!field_.full())
                field_.append(DecodeCodePage(currentCodePage(),
                                             QByteArrayView(reinterpret_cast<const char*>(s),
                                                            std::min<qsizetype>(len, kMaxFieldInst))));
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
            field_.append(QString::fromUcs4(&c, 1));
            break;
        default:
            break;
        }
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

    // Bytes of one code page stay together until decoded, so that a double-byte character
    // written as two \'xx, or as \'xx and a plain character, is decoded whole.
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
        if ((top().dest != Dest::Normal && top().dest != Dest::ShapeResult) || top().ch.hidden) {
            picture_.begin();
            return;
        }
        const std::optional<PictureReader::Image> pic = picture_.take();
        if (!pic)
            return;
        const QString name = QStringLiteral("rtfimage:%1").arg(++imageCount_);
        doc_.addResource(QTextDocument::ImageResource, QUrl(name), pic->image);
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(std::clamp(pic->width, 1.0, 16384.0));
        format.setHeight(std::clamp(pic->height, 1.0, 16384.0));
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
        if (const RtfFace* face = fonts_.face(cs.font >= 0 ? cs.font : deff_, docCp_)) {
            f.setFontFamilies(face->families);
            f.setFontStretch(face->stretch);
        } else {
            f.setFontFamilies(defaultFamilies_);
        }
        f.setFontPointSize(cs.halfPoints / 2.0);
        f.setFontWeight(cs.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(cs.italic);
        f.setUnderlineStyle(QTextCharFormat::UnderlineStyle(cs.underline));
        f.setFontStrikeOut(cs.strike);
        if (const QColor c = colors_.at(cs.fg); c.isValid())
            f.setForeground(c);
        if (const QColor c = colors_.at(cs.bg); c.isValid())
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

    void tablesChanged()
    {
        ++tablesGen_;
        chDirty_ = true;
    }

    void setDocCodePage(int cp)
    {
        docCp_ = cp;
        ++tablesGen_;
    }

    int currentCodePage()
    {
        const int index = top().ch.font >= 0 ? top().ch.font : deff_;
        if (index != cpFont_ || cpGen_ != tablesGen_) {
            cpCached_ = fonts_.codePage(index, docCp_);
            cpFont_ = index;
            cpGen_ = tablesGen_;
        }
        return cpCached_;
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

    // destinations
    int docCp_ = 1252;
    int deff_ = 0;
    FontTable fonts_;
    ColorTable colors_;
    int tablesGen_ = 0;  // bumped whenever a table or the document code page changes
    PictureReader picture_;
    int imageCount_ = 0;
    FieldReader field_;
    std::vector<QString> links_;
    ShapeReader shape_;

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
    QString warning;
    {
        Reader reader(data, doc, defaultFont);
        warning = reader.run(start);
    }
    doc.setUndoRedoEnabled(undo);
    return {true, warning};
}

}  // namespace kp
