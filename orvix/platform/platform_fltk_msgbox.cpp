// The FLTK message box: a small modal window with an icon, the text and its
// buttons (OK, or the choices of a choice box), sized to the text. It runs
// its own event loop until closed, like MessageBox, so other windows (the
// debug window) stay alive meanwhile.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "orvix/memtrack/memtrack.h"
#include "orvix/platform/platform.h"
#include "orvix/platform/platform_fltk_widgets.h"
#include "orvix/platform/platform_internal.h"

namespace Orvix {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSide = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kMaxTextWidth = 480;

constexpr int kButtonGap = 8;

// Which button closed the box: the window's user data holds the answer.
struct Answer {
  OxWindow* window;
  int pressed;
};
struct ButtonAnswer {
  Answer* answer;
  int index;
};

void OnButton(Fl_Widget*, void* data) {
  ButtonAnswer* button = static_cast<ButtonAnswer*>(data);
  button->answer->pressed = button->index;
  button->answer->window->hide();
}

// The first button also shows the Return key's arrow.
int ButtonWidth(const char* label, bool first) {
  fl_font(FL_HELVETICA, kFltkDialogFontSize);
  const int width = static_cast<int>(fl_width(label)) + (first ? 44 : 24);
  return width > kButtonWidth ? width : kButtonWidth;
}

}  // namespace

void FltkMessageBox(const char* text, const char* caption, int icon) {
  const char* const ok[] = {"OK"};
  FltkChoiceBox(text, caption, icon, ok, 1);
}

int FltkChoiceBox(const char* text, const char* caption, int icon, const char* const* buttons,
                  int buttonCount) {
  if (text == nullptr) text = "";
  fl_font(FL_HELVETICA, kFltkDialogFontSize + 2);
  int textWidth = kMaxTextWidth;
  int textHeight = 0;
  fl_measure(text, textWidth, textHeight, 0);
  // A label is drawn a few pixels in from its box's edge; without the slack
  // the measured line would wrap.
  textWidth += 8;
  if (textHeight < kIconSide) textHeight = kIconSide;

  int buttonsWidth = 0;
  for (int i = 0; i < buttonCount; ++i)
    buttonsWidth += ButtonWidth(buttons[i], i == 0) + (i > 0 ? kButtonGap : 0);
  int width = kMargin * 3 + kIconSide + (textWidth > 200 ? textWidth : 200);
  if (width < buttonsWidth + kMargin * 2) width = buttonsWidth + kMargin * 2;
  const int height = kMargin * 3 + textHeight + kButtonHeight;
  OxWindow* window = OX_NEW OxWindow((Fl::w() - width) / 2, (Fl::h() - height) / 2, width, height,
                                     caption != nullptr ? caption : "");
  if (icon != MB_OK) {
    OxBox* symbol = OX_NEW OxBox(kMargin, kMargin, kIconSide, kIconSide);
    symbol->box(FL_OVAL_BOX);
    symbol->color(icon == MB_ICONERROR ? FL_RED : FL_BLUE);
    symbol->labelcolor(FL_WHITE);
    symbol->labelfont(FL_HELVETICA_BOLD);
    symbol->labelsize(20);
    symbol->label(icon == MB_ICONERROR ? "!" : "i");
  }
  OxBox* message = OX_NEW OxBox(kMargin * 2 + kIconSide, kMargin, textWidth, textHeight);
  message->labelsize(kFltkDialogFontSize + 2);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  message->copy_label(text);
  // Left to right, ending at the right edge; Enter presses the first.
  Answer answer = {window, -1};
  ButtonAnswer* answers = OX_NEW ButtonAnswer[static_cast<size_t>(buttonCount > 0 ? buttonCount : 1)];
  int x = width - kMargin - buttonsWidth;
  for (int i = 0; i < buttonCount; ++i) {
    const int buttonWidth = ButtonWidth(buttons[i], i == 0);
    const int y = height - kMargin - kButtonHeight;
    Fl_Button* button = i == 0
                            ? static_cast<Fl_Button*>(OX_NEW OxReturnButton(x, y, buttonWidth, kButtonHeight))
                            : OX_NEW OxButton(x, y, buttonWidth, kButtonHeight);
    button->labelsize(kFltkDialogFontSize);
    button->copy_label(buttons[i]);
    answers[i] = {&answer, i};
    button->callback(OnButton, &answers[i]);
    x += buttonWidth + kButtonGap;
  }
  window->end();
  window->set_modal();
  window->show();
  while (window->shown()) Fl::wait();
  OX_DELETE window;
  OX_DELETE[] answers;
  return answer.pressed;
}

}  // namespace Orvix
