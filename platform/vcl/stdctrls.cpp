#include "stdctrls.h"
#include "application.h"

namespace {
QString Utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

void Fire(const TNotifyEvent& handler, QObject* sender) {
  if (handler && Application) Application->Dispatch([&] { handler(sender); });
}

void ApplyLook(QWidget* w, const FontSpec& font, TColor background, QPalette::ColorRole role) {
  w->setFont(MakeFont(font));
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, ToQColor(font.color));
  pal.setColor(QPalette::Text, ToQColor(font.color));
  pal.setColor(QPalette::ButtonText, ToQColor(font.color));
  pal.setColor(role, ToQColor(background));
  w->setPalette(pal);
}
}  // namespace

TCheckBox::TCheckBox(QWidget* parent, const CheckBoxSpec& spec) : QCheckBox(parent) {
  setObjectName(Utf8(spec.name));
  setText(Utf8(spec.caption));
  setGeometry(spec.left, spec.top, spec.width, spec.height);
  ApplyLook(this, spec.font, spec.color, QPalette::Window);
  setChecked(spec.checked);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QCheckBox::toggled, this, [this] { Fire(OnClick, this); });
}

TEdit::TEdit(QWidget* parent, const EditSpec& spec) : QLineEdit(parent), color_(spec.color) {
  setObjectName(Utf8(spec.name));
  setGeometry(spec.left, spec.top, spec.width, spec.height);
  ApplyLook(this, spec.font, spec.color, QPalette::Base);
  if (spec.maxLength > 0) setMaxLength(spec.maxLength);
  setText(Utf8(spec.text));
  setReadOnly(spec.readOnly);
  setFocusPolicy(Qt::StrongFocus);
  setCursorPosition(0);
  connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange, this); });
}
