#pragma once
// A form's controls as data: one row per control, in the order the form creates them, each with
// its design-time record, the control it stands on and the field that keeps it. A later row
// stands over an earlier one where the two overlap and follows it in the keyboard order, as on
// the original forms, so a table lists its rows in the forms' own order.
#include "controls.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

template <class Form>
struct ControlRow {
  // The control's kind and record, and the field of the form that keeps it (none: the form keeps
  // no field for it).
  template <class Control, class Spec>
  struct Of {
    using Made = Control;
    Control* Form::*field = nullptr;
    Spec spec;
  };
  using Panel = Of<TPanel, PanelSpec>;
  using Label = Of<TLabel, LabelSpec>;
  using Image = Of<TImage, ImageSpec>;
  using GroupBox = Of<TGroupBox, GroupBoxSpec>;
  using RichEdit = Of<TRichEdit, RichEditSpec>;
  using BitBtn = Of<TBitBtn, ButtonSpec>;
  using SpeedButton = Of<TSpeedButton, ButtonSpec>;

  std::variant<Panel, Label, Image, GroupBox, RichEdit, BitBtn, SpeedButton> control;
  const char* on = nullptr;  // the control it stands on, by name; none: the form's client area
  const char* hint = "";     // shown while the mouse rests on it
  bool hidden = false;       // not visible at creation

  constexpr const char* Name() const {
    return std::visit([](const auto& c) { return c.spec.name; }, control);
  }
};

// Every row stands on a control made before it: a row above it in the table, or one of `made`,
// the controls the form has made already.
template <class Form>
constexpr bool StandsOnEarlierRows(std::span<const ControlRow<Form>> rows, std::span<const char* const> made = {}) {
  const auto same = [](const char* a, const char* b) { return std::string_view(a) == std::string_view(b); };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].on) continue;
    bool found = false;
    for (std::size_t j = 0; j < i && !found; ++j) found = same(rows[j].Name(), rows[i].on);
    for (const char* name : made) found = found || same(name, rows[i].on);
    if (!found) return false;
  }
  return true;
}

// Makes the rows' controls in table order and keeps each in its field.
template <class Form>
void PlaceControls(Form& form, std::span<const ControlRow<Form>> rows) {
  for (const ControlRow<Form>& row : rows) {
    QWidget* parent = form.Client();
    if (row.on) parent = parent->template findChild<QWidget*>(QString::fromLatin1(row.on));
    // A row whose table passed StandsOnEarlierRows always finds its control.
    if (!parent) qFatal("%s stands on %s, which is not made before it", row.Name(), row.on);
    QWidget* made = std::visit(
        [&](const auto& c) -> QWidget* {
          auto* control = new typename std::remove_cvref_t<decltype(c)>::Made(parent, c.spec);
          if (c.field) form.*c.field = control;
          return control;
        },
        row.control);
    if (*row.hint) made->setToolTip(QString::fromUtf8(row.hint));
    if (row.hidden) made->hide();
  }
}
