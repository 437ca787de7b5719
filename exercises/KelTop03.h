#pragma once
// The exercise screen: the chosen exercise's title, instructions, figures, example program,
// listing and file set.
#include "exercise_catalogue.h"
#include "frame.h"

#include <array>
#include <vector>

class TForm35 : public TScreen {
  Q_OBJECT
 public:
  TForm35();
  TPanel *Panel9, *Panel10, *Panel12;
  TRichEdit* RichEdit1;
  TGroupBox *GroupBox1, *GroupBox2;
  TPanel *Panel4, *Panel18, *Panel19, *Panel20, *Panel21, *Panel22, *Panel25;
  TLabel *Label5, *Label6;
  TImage *Image1, *SmileImage, *WinkImage, *FlagImage, *SaveFlagImage;  // Image1, Image3, Image4, Image5, Image6
  TSpeedButton* SpeedButton2;
  TBitBtn *BitBtn3, *BitBtn4, *BitBtn5;
  // The nine sample programs' buttons of exercise 4:15, in their table's order.
  TBitBtn *BitBtn1, *BitBtn2, *BitBtn6, *BitBtn7, *BitBtn8, *BitBtn9, *BitBtn10, *BitBtn11, *BitBtn12;
  std::array<TBitBtn*, 9> SampleButtons;
  int TimerTicks = 0;
  bool SaveHintShown = false;

  void FormCreate(QObject* sender);
  void SpeedButton1Click(QObject* sender);  // show
  void Timer1Timer(QObject* sender);
  void FormHide(QObject* sender);
  void BitBtn3Click(QObject* sender);  // run the example program
  void BitBtn4Click(QObject* sender);  // copy the selected instructions
  void BitBtn5Click(QObject* sender);  // show the listing
  void SampleClick(std::size_t sample);
  void FigureClick(const TPanel* button);
  // The figure buttons that show an exercise's figures, in figure order.
  std::vector<TPanel*> FigureButtons(const Exercise& e) const;
  void SpeedButton2Click(QObject* sender);  // save the exercise's files
  // The exercise whose flag is set, or null.
  const Exercise* Current() const;

 protected:
  void BeforeOpeningPlayers() override;
  void LeaveSteps() override;

 private:
  void CopyExerciseFile();
  void CopyButtonFiles();
  void CopyThreeFiles();
  void CopyGifFiles();
  void CopyVisualFiles();
  void CopySourceArchive();
};

// A sample program of exercise 4:15: its button and what the button offers and starts.
struct SampleProgram {
  TBitBtn* TForm35::*button;
  const char* fileLabel;
  const char* program;
  const char* archive;
};
extern const std::array<SampleProgram, 9> kSamplePrograms;

extern TForm35* Form35;
// The sample program of exercise 4:15 started last, one flag per program.
extern std::array<bool, 9> SampleProgramFlags;

// The example program, listing (empty where there is none) and instructions of an exercise.
QString ExampleProgram(const Exercise& e);
QString ExampleListing(const Exercise& e);
QString InstructionFile(const Exercise& e);
