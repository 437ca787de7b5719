#pragma once
// The Object Pascal source of Vostrel's unit, as the exercise screen shows it to the pupil.
// It describes the same program as Unit1.cpp.
inline constexpr const char* kVostrelListing = R"(unit Unit1;

interface

uses
  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,
  Grids, StdCtrls;

type
  TForm1 = class(TForm)
    StringGrid1: TStringGrid;
    Button1: TButton;
    Button2: TButton;
    Button3: TButton;
    GroupBox1: TGroupBox;
    CheckBox1: TCheckBox;
    CheckBox2: TCheckBox;
    CheckBox3: TCheckBox;
    CheckBox4: TCheckBox;
    Edit1: TEdit;
    Edit2: TEdit;
    Edit3: TEdit;
    Edit4: TEdit;
    procedure Button1Click(Sender: TObject);
    procedure Button2Click(Sender: TObject);
    procedure Button3Click(Sender: TObject);
  private
    { Private declarations }
  public
    { Public declarations }
  end;

var
  Form1: TForm1;

implementation

{$R *.DFM}

var
  i, j: Integer; { i - номер столбца, j - номер строки }

{ Заполнить: номера строк и столбцов, затем элементы массива 5 x 5 }
procedure TForm1.Button1Click(Sender: TObject);
begin
  Randomize;
  i := 0;
  for j := 1 to StringGrid1.RowCount - 1 do
    StringGrid1.Cells[0, j] := IntToStr(j);
  j := 0;
  for i := 1 to StringGrid1.ColCount - 1 do
    StringGrid1.Cells[i, 0] := IntToStr(i);
  { элементы - целые числа от -100 до 100 }
  for i := 1 to StringGrid1.ColCount - 1 do
    for j := 1 to StringGrid1.RowCount - 1 do
      StringGrid1.Cells[i, j] := IntToStr(Round(Sin(Random(101)) * 100));
end;

{ Вычислить: для каждого отмеченного флажка - свой результат }
procedure TForm1.Button2Click(Sender: TObject);
var
  m, s: Integer;
begin
  { минимальный элемент }
  if CheckBox1.Checked then
  begin
    m := StrToInt(StringGrid1.Cells[1, 1]);
    for i := 1 to StringGrid1.ColCount - 1 do
      for j := 1 to StringGrid1.RowCount - 1 do
        if StrToInt(StringGrid1.Cells[i, j]) < m then
          m := StrToInt(StringGrid1.Cells[i, j]);
    Edit1.Text := IntToStr(m);
  end
  else
    Edit1.Text := '';
  { максимальный элемент }
  if CheckBox2.Checked then
  begin
    m := StrToInt(StringGrid1.Cells[1, 1]);
    for i := 1 to StringGrid1.ColCount - 1 do
      for j := 1 to StringGrid1.RowCount - 1 do
        if StrToInt(StringGrid1.Cells[i, j]) > m then
          m := StrToInt(StringGrid1.Cells[i, j]);
    Edit2.Text := IntToStr(m);
  end
  else
    Edit2.Text := '';
  { сумма на главной диагонали }
  if CheckBox3.Checked then
  begin
    s := 0;
    for i := 1 to StringGrid1.ColCount - 1 do
      s := s + StrToInt(StringGrid1.Cells[i, i]);
    Edit3.Text := IntToStr(s);
  end
  else
    Edit3.Text := '';
  { сумма всех элементов массива }
  if CheckBox4.Checked then
  begin
    s := 0;
    for j := 1 to StringGrid1.RowCount - 1 do
      for i := 1 to StringGrid1.ColCount - 1 do
        if StringGrid1.Cells[i, j] <> '' then
          s := s + StrToInt(StringGrid1.Cells[i, j]);
    Edit4.Text := IntToStr(s);
  end
  else
    Edit4.Text := '';
end;

{ ВЫХОД }
procedure TForm1.Button3Click(Sender: TObject);
begin
  Close;
end;

end.
)";
