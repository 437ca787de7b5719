#pragma once
// The start screen: the program's main window.
#include "frame.h"

#include <array>
#include <vector>

class TForm1 : public TScreen {
  Q_OBJECT
 public:
  TForm1();
  TImage *Image1, *Image2, *Image3Logo, *Image4Logo, *Image6, *Image8, *Image10;
  TImage* Image9;  // the animated disc in the header
  TLabel *Label5, *Label6, *Label7, *Label8;
  std::shared_ptr<TGIFImage> DiscGif;

  void FormCreate(QObject* sender);
  void Panel3Click(QObject* sender);

 protected:
  void BeforeOpeningPlayers() override;
  void AfterClosingPlayers() override;
};

extern TForm1* Form1;

// The logos and the disc the start screen loads, for the sample tree.
std::vector<const char*> StartScreenFiles();
