#pragma once
// The standard input controls: check boxes and single-line edit boxes.
#include "colors.h"
#include "fonts.h"
#include "forms.h"

#include <QCheckBox>
#include <QLineEdit>

struct CheckBoxSpec {
  const char* name;
  int left, top, width, height;
  const char* caption;
  bool checked = false;
  FontSpec font{};
  TColor color = clBtnFace;
};

class TCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  TCheckBox(QWidget* parent, const CheckBoxSpec& spec);
  bool Checked() const { return isChecked(); }
  // Fires OnClick when the state changes, as a click by the user does.
  void SetChecked(bool checked) { setChecked(checked); }
  QString Caption() const { return text(); }
  void SetCaption(const QString& caption) { setText(caption); }
  TNotifyEvent OnClick;
};

struct EditSpec {
  const char* name;
  int left, top, width, height;
  const char* text = "";
  bool readOnly = false;
  TColor color = clWindow;
  FontSpec font{};
  int maxLength = 0;  // 0: no limit
};

class TEdit : public QLineEdit {
  Q_OBJECT
 public:
  TEdit(QWidget* parent, const EditSpec& spec);
  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }
  bool ReadOnly() const { return isReadOnly(); }
  TColor Color() const { return color_; }
  // Fires on every change of the text, the program's own included.
  TNotifyEvent OnChange;

 private:
  TColor color_;
};
