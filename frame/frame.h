#pragma once
// What every full-size screen repeats: window settings, header, footer, side strips, main menu,
// sound players, decorations, and the ways from one screen to another.
#include "controls.h"
#include "forms.h"
#include "media_player.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum class ScreenId { Form1, Form2, Form5, Form35, Form36, Form37, Form38, Form59 };

enum Players : unsigned { kNotify = 1, kDing = 2, kRec = 4 };

struct FrameSpec {
  ScreenId id;
  const char* name;
  const char* caption;
  const char* title;
  int titleLeft;
  int titleWidth;  // 0: sized to the text; otherwise right-aligned in this width
  const char* footer;
  const char* nav;
  const char* navCaption;
  ScreenId navTarget;
  const char* leftStrip;
  const char* rightStrip;
  unsigned players;
  const char* aboutItem;
  const char* exitItem;
  bool start = false;  // the start screen: maker's name moved for the disc, inert home picture
  bool wide = false;   // the exercise screen's wider navigation panel
  FontSpec font{};
};

// The animated decorations the screens load anew at every showing.
inline constexpr const char* kFlagGifFile = "xmages\\logo\\flag.gif";
inline constexpr const char* kSmileGifFile = "xmages\\logo\\smile.gif";
inline constexpr const char* kWinkGifFile = "xmages\\logo\\wink.gif";

// The article views of the reading screens: a flat frame, raised outside, lowered inside.
inline constexpr BevelSpec kViewBevel{.outer = TBevelCut::bvRaised, .inner = TBevelCut::bvLowered, .width = 4};
// The article view, RichEdit1, of the three article screens and the component reference: the same
// control in the same place, but for its top.
constexpr RichEditSpec ArticleView(int top) {
  return {.name = "RichEdit1",
          .left = 296,
          .top = top,
          .width = 465,
          .height = 321,
          .text = "RichEdit1",
          .color = clCream,
          .font = {.name = "MS Sans Serif", .height = -11},
          .bevel = kViewBevel};
}

// A new animated picture into the holder, then the file into it: a failed load leaves the
// holder with an empty picture, not the one of the last showing.
void LoadAnimation(std::shared_ptr<TGIFImage>& holder, const char* file);

// The footer's shade: each channel lowered by MulDiv(channel, percent, 100).
TColor DarkenColor(TColor color, std::uint8_t percent);

class TScreen : public TForm {
  Q_OBJECT
 public:
  explicit TScreen(ScreenId id);
  ~TScreen() override;

  ScreenId Id() const { return spec_.id; }

  // Frame controls, named as on the screens.
  TPanel* Panel1;        // header
  TLabel* MakerLabel;    // Label2 "Dravex"
  TLabel* ProductLabel;  // Label3
  TLabel* TitleLabel;    // Label4
  TImage* HomeImage;     // Image2 (Image5 on the start screen)
  TPanel* Footer;
  TLabel* FooterLabel;  // Label1
  TImage* FooterIcon;   // Image7
  TPanel* NavPanel;
  TPanel* LeftStrip;
  TPanel* RightStrip;
  std::unique_ptr<TMainMenu> MainMenu1;
  std::unique_ptr<kp::TMediaPlayer> MediaPlayer1, MediaPlayer2, MediaPlayer3;

  // Decorations: the flag gives way to the smile three seconds after each showing.
  TImage* Image3 = nullptr;
  TImage* Image4 = nullptr;
  TImage* Marker = nullptr;  // the wink marker Image5, where the screen has one
  std::unique_ptr<TTimer> Timer1;
  std::shared_ptr<TGIFImage> FlagGif, SmileGif, WinkGif;

  // The frame hooks.
  void Button1Click(QObject* sender);  // activation
  void Button2Click(QObject* sender);  // deactivation
  void FormShow(QObject* sender);
  void Timer1Timer(QObject* sender);
  void FormHide(QObject* sender);

  void SwitchScreen(ScreenId target);
  void ConfirmExit(QObject* sender);
  void ShowAbout(QObject* sender);
  void ShadeFooter();

 protected:
  // Decorations go on the header or into a screen's own list box.
  void AddDecorations(QWidget* parent, const ImageSpec& flag, const ImageSpec& smile, bool hideWithScreen);
  void AddMarker(QWidget* parent, const ImageSpec& marker);
  virtual void BeforeOpeningPlayers() {}
  virtual void AfterClosingPlayers() {}
  virtual void LeaveSteps() {}
  virtual bool MarkerShown() const { return false; }

 private:
  void BuildMenu();
  const FrameSpec& spec_;
};

// The eight screens in the order of the window set.
extern const std::array<FrameSpec, 8> kFrames;
// The screen of that place, once created; the start screen is the program's main window.
TScreen* ScreenFor(ScreenId id);

// The chosen exercise: four series of 30 slots, S:NN in slot (S - 1) * 30 + (NN - 1). The chooser
// writes it, the exercise screen reads it.
extern std::array<bool, 120> ExerciseFlags;

// The content files the frame opens, for the sample tree.
std::vector<const char*> FrameSoundFiles();
std::vector<const char*> FrameDecorationFiles();
