#pragma once
// Exercise 2:11 "Двумерный массив чисел": a 5 × 5 table of random numbers with its smallest and
// largest element and its sums.
#include "controls.h"
#include "forms.h"
#include "grids.h"
#include "stdctrls.h"

#include <array>
#include <functional>

namespace vostrel {

// Where the numbers of a fill come from: given range, a whole number in 0 .. range - 1.
using RandomSource = std::function<int(int range)>;
// Tests fix the draws here; an empty source restores the clock-seeded generator.
void SetRandomSource(RandomSource source);
// The element a draw turns into: sin(draw) × 100 rounded, the draw taken in radians.
int ElementFor(int draw);

class TForm1 : public TForm {
  Q_OBJECT
 public:
  TForm1();
  ~TForm1() override;

  TStringGrid* StringGrid1;
  TButton* Button1;
  TButton* Button2;
  TButton* Button3;
  TGroupBox* GroupBox1;
  TCheckBox* CheckBox1;
  TCheckBox* CheckBox2;
  TCheckBox* CheckBox3;
  TCheckBox* CheckBox4;
  TEdit* Edit1;
  TEdit* Edit2;
  TEdit* Edit3;
  TEdit* Edit4;

  void Button1Click(QObject* sender);  // "Заполнить"
  void Button2Click(QObject* sender);  // "Вычислить"
  void Button3Click(QObject* sender);  // "ВЫХОД"
};

extern TForm1* Form1;

}  // namespace vostrel
