/*
 * Exercises COrvixDialog, which is built from a static DialogTemplate whose controls are addressed
 * by id. Each fixture test creates the dialog with RecordingProc as its procedure. RecordingProc
 * logs every message together with the check box and list box state at the moment the message
 * arrives, so a test can tell whether a state change came before or after the command. The User*
 * methods stand in for real events, and the tests check that they are ignored while the dialog or
 * the target control is hidden, or the control is disabled, read-only or of the wrong kind. Other
 * tests cover text limits, list selections, ending, destroying, bitmap loading and refused
 * templates.
 */
#include "orvix/platform/dialog.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/temp_dir.h"

using Orvix::ControlKind;
using Orvix::COrvixDialog;

namespace {

// These are the ids of the addressable controls; the label and the group box use IDC_STATIC
// instead, which every item call refuses.
enum : int { kName = 10, kBox = 11, kPicture = 12, kLog = 13, kGo = 14, kList = 15 };

// The list box text holds its lines separated by newlines, so it starts with two lines; the
// picture's text names a bitmap file that Create loads when it exists.
const Orvix::DialogControl kControls[] = {
    {Orvix::IDC_STATIC, ControlKind::StaticText, "Label", 1, 1, 20, 8, Orvix::kStyleNone},
    {kName, ControlKind::Edit, "start", 1, 10, 50, 12, Orvix::kStyleNone},
    {kBox, ControlKind::CheckBox, "Tick", 1, 24, 40, 10, Orvix::kStyleNone},
    {Orvix::IDC_STATIC, ControlKind::GroupBox, "Frame", 0, 36, 100, 40, Orvix::kStyleNone},
    {kPicture, ControlKind::Picture, "picture.bmp", 60, 10, 20, 20, Orvix::kStyleNone},
    {kLog, ControlKind::Edit, "", 2, 40, 90, 30, Orvix::kStyleMultiline | Orvix::kStyleReadOnly},
    {kGo, ControlKind::PushButton, "Go", 50, 80, 40, 14, Orvix::kStyleDefaultButton},
    {kList, ControlKind::ListBox, "first\nsecond", 1, 80, 45, 18, Orvix::kStyleNone},
};
// The trailing 8 is the number of entries in kControls; the icon name is loaded in the same way as
// the picture.
const Orvix::DialogTemplate kTemplate = {"Test Dialog", 100, 100, "icon.bmp", kControls, 8};

struct Received {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool boxChecked;    // the check box's state when the message arrived
  int listSelection;  // and the list box's
};

// RecordingProc writes through this pointer, so it must be set before any Create call, because
// Create itself already sends WM_INITDIALOG.
std::vector<Received>* g_received = nullptr;

// Reads the dialog's state inside the callback, so each record shows what the procedure could see
// at that moment.
intptr_t RecordingProc(COrvixDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  g_received->push_back(
      {message, wParam, lParam, dialog->IsButtonChecked(kBox), dialog->GetListSelection(kList)});
  return message == Orvix::WM_INITDIALOG ? 1 : 0;
}

class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    g_received = &m_received;
    // 1234 is the creation parameter; it is expected back both as WM_INITDIALOG's lParam and from
    // GetParam.
    m_dialog = COrvixDialog::Create(&kTemplate, nullptr, RecordingProc, 1234);
    ASSERT_NE(m_dialog, nullptr);
  }
  void TearDown() override {
    COrvixDialog::Free(m_dialog);
    g_received = nullptr;
  }
  std::string Text(int id, int limit = 256) {
    std::vector<char> out(static_cast<size_t>(limit) + 1, '#');
    // The returned count is checked against the length of what was written, so it must exclude the
    // terminating zero.
    const int copied = m_dialog->GetItemText(id, out.data(), limit);
    EXPECT_EQ(static_cast<size_t>(copied), std::string(out.data()).size());
    return out.data();
  }

  std::vector<Received> m_received;
  COrvixDialog* m_dialog = nullptr;
};

}  // namespace

TEST_F(DialogTest, CreationSendsInitDialogWithTheParameterAndLeavesTheDialogHidden) {
  ASSERT_EQ(m_received.size(), 1u);
  EXPECT_EQ(m_received[0].message, Orvix::WM_INITDIALOG);
  EXPECT_EQ(m_received[0].lParam, 1234);
  EXPECT_EQ(m_dialog->GetParam(), 1234);
  EXPECT_FALSE(m_dialog->IsVisible());
  m_dialog->Show(true);
  EXPECT_TRUE(m_dialog->IsVisible());
}

TEST_F(DialogTest, ControlsStartWithTheTemplateTextShownEnabledAndUnchecked) {
  EXPECT_EQ(Text(kName), "start");
  EXPECT_EQ(Text(kBox), "Tick");
  EXPECT_EQ(Text(kLog), "");
  for (int id : {kName, kBox, kPicture, kLog, kGo}) {
    EXPECT_TRUE(m_dialog->IsItemVisible(id)) << id;
    EXPECT_TRUE(m_dialog->IsItemEnabled(id)) << id;
  }
  EXPECT_FALSE(m_dialog->IsButtonChecked(kBox));
}

TEST_F(DialogTest, GetItemTextKeepsWithinTheLimitIncludingTheZero) {
  ASSERT_TRUE(m_dialog->SetItemText(kName, "abcdefgh"));
  struct Case {
    int limit;
    const char* expected;
  };
  // The limit counts the zero: limit 4 yields three letters plus the terminator, limit 1 yields
  // only the zero, and 9 is the smallest limit that fits all eight letters.
  for (const Case& c :
       {Case{1, ""}, Case{4, "abc"}, Case{8, "abcdefg"}, Case{9, "abcdefgh"}, Case{64, "abcdefgh"}})
    EXPECT_EQ(Text(kName, c.limit), c.expected) << "limit " << c.limit;
  // With limit 0, nothing may be written, not even a zero, and 0 is returned.
  char untouched[2] = {'#', '#'};
  EXPECT_EQ(m_dialog->GetItemText(kName, untouched, 0), 0);
  EXPECT_EQ(untouched[0], '#');
}

TEST_F(DialogTest, UnknownAndStaticIdentifiersAreRefused) {
  // IDC_STATIC is shared by two controls, so it names none of them and is treated like an id that
  // is not in the template.
  for (int id : {999, Orvix::IDC_STATIC}) {
    EXPECT_FALSE(m_dialog->SetItemText(id, "x")) << id;
    EXPECT_FALSE(m_dialog->ShowItem(id, false)) << id;
    EXPECT_FALSE(m_dialog->EnableItem(id, false)) << id;
    EXPECT_FALSE(m_dialog->IsItemVisible(id)) << id;
    EXPECT_EQ(Text(id), "") << id;
  }
  EXPECT_FALSE(m_dialog->CheckButton(kName, true)) << "only check boxes carry a check mark";
}

TEST_F(DialogTest, ClickingACheckBoxFlipsItBeforeTheCommandArrives) {
  m_dialog->Show(true);
  m_dialog->UserClicked(kBox);
  ASSERT_EQ(m_received.size(), 2u);
  EXPECT_EQ(m_received[1].message, Orvix::WM_COMMAND);
  // The low 16 bits of wParam carry the control id; for the push button the whole wParam equals
  // its id, so the high half is zero.
  EXPECT_EQ(m_received[1].wParam & 0xFFFF, static_cast<uintptr_t>(kBox));
  // boxChecked was captured inside the procedure, which shows that the toggle happens before
  // WM_COMMAND is sent.
  EXPECT_TRUE(m_received[1].boxChecked);
  m_dialog->UserClicked(kBox);
  EXPECT_FALSE(m_dialog->IsButtonChecked(kBox));
  m_dialog->UserClicked(kGo);
  EXPECT_EQ(m_received.back().wParam, static_cast<uintptr_t>(kGo));
}

TEST_F(DialogTest, TheUserCannotReachHiddenOrDisabledControlsNorAHiddenDialog) {
  m_dialog->UserClicked(kGo);
  m_dialog->UserEditedText(kName, "typed");
  m_dialog->UserPressedCloseBox();
  EXPECT_EQ(m_received.size(), 1u) << "the dialog is not shown yet";

  m_dialog->Show(true);
  m_dialog->EnableItem(kBox, false);
  m_dialog->ShowItem(kGo, false);
  m_dialog->EnableItem(kName, false);
  m_dialog->UserClicked(kBox);
  m_dialog->UserClicked(kGo);
  m_dialog->UserEditedText(kName, "typed");
  // kLog is shown and enabled but read-only, so typing into it is refused as well.
  m_dialog->UserEditedText(kLog, "typed into a read-only edit");
  // Clicking an edit control sends no command.
  m_dialog->UserClicked(kName);
  EXPECT_EQ(m_received.size(), 1u);
  EXPECT_FALSE(m_dialog->IsButtonChecked(kBox));
  EXPECT_EQ(Text(kName), "start");
  EXPECT_EQ(Text(kLog), "");

  m_dialog->EnableItem(kName, true);
  m_dialog->UserEditedText(kName, "typed");
  EXPECT_EQ(Text(kName), "typed");
}

TEST_F(DialogTest, AListBoxKeepsItsSelectionWhileItsLineExists) {
  EXPECT_EQ(m_dialog->GetListLineCount(kList), 2);
  EXPECT_EQ(m_dialog->GetListSelection(kList), -1) << "nothing is selected at first";
  struct Step {
    const char* text;  // null: the text stays
    int select;        // -2: no selection is set
    bool accepted;
    int lines, selected;
  };
  const Step steps[] = {
      {nullptr, 1, true, 2, 1},  {nullptr, 2, false, 2, 1}, {"a\nb\nc", -2, true, 3, 1},
      {"only", -2, true, 1, -1}, {"x\n\ny", 2, true, 3, 2}, {nullptr, -1, true, 3, -1},
      {"", 0, false, 0, -1},
  };
  for (const Step& step : steps) {
    if (step.text != nullptr) m_dialog->SetItemText(kList, step.text);
    if (step.select != -2) {
      EXPECT_EQ(m_dialog->SetListSelection(kList, step.select), step.accepted);
    }
    EXPECT_EQ(m_dialog->GetListLineCount(kList), step.lines) << (step.text ? step.text : "");
    EXPECT_EQ(m_dialog->GetListSelection(kList), step.selected) << (step.text ? step.text : "");
  }
  EXPECT_FALSE(m_dialog->SetListSelection(kName, 0)) << "an edit has no lines to select";
  EXPECT_EQ(m_dialog->GetListSelection(kName), -1);
  EXPECT_EQ(m_dialog->GetListLineCount(kName), 0);
}

TEST_F(DialogTest, PickingALineSelectsItBeforeTheCommandArrives) {
  m_dialog->UserSelected(kList, 0);
  EXPECT_EQ(m_received.size(), 1u) << "the dialog is not shown yet";
  m_dialog->Show(true);
  m_dialog->UserSelected(kList, 1);
  ASSERT_EQ(m_received.size(), 2u);
  EXPECT_EQ(m_received[1].message, Orvix::WM_COMMAND);
  // The high 16 bits carry LBN_SELCHANGE and the low 16 bits carry the list id.
  EXPECT_EQ(m_received[1].wParam, (static_cast<uintptr_t>(Orvix::LBN_SELCHANGE) << 16) | kList);
  EXPECT_EQ(m_received[1].listSelection, 1);
  m_dialog->UserSelected(kList, 5);
  m_dialog->UserSelected(kName, 0);
  m_dialog->EnableItem(kList, false);
  m_dialog->UserSelected(kList, 0);
  EXPECT_EQ(m_received.size(), 2u) << "no such line, no list, or a disabled list";
  EXPECT_EQ(m_dialog->GetListSelection(kList), 1);
}

TEST_F(DialogTest, TheCloseBoxSendsCloseAndEndHidesWithTheResult) {
  m_dialog->Show(true);
  m_dialog->UserPressedCloseBox();
  ASSERT_EQ(m_received.size(), 2u);
  EXPECT_EQ(m_received[1].message, Orvix::WM_CLOSE);
  EXPECT_TRUE(m_dialog->IsVisible()) << "closing is the procedure's decision";
  // End hides the dialog and keeps the result for GetResult.
  m_dialog->End(7);
  EXPECT_FALSE(m_dialog->IsVisible());
  EXPECT_TRUE(m_dialog->IsEnded());
  EXPECT_EQ(m_dialog->GetResult(), 7);
}

TEST_F(DialogTest, ADestroyedWindowStaysClosed) {
  m_dialog->Show(true);
  m_dialog->DestroyWindow();
  EXPECT_TRUE(m_dialog->IsWindowDestroyed());
  // Once the window is destroyed, Show(true) no longer makes the dialog visible, yet control state
  // can still be changed.
  m_dialog->Show(true);
  EXPECT_FALSE(m_dialog->IsVisible());
  EXPECT_TRUE(m_dialog->SetItemText(kLog, "state is still kept"));
}

TEST(Dialog, PicturesAndTheIconComeFromBitmapFilesWhenTheyExist) {
  ScopedTempDir dir;
  std::vector<Received> received;
  // Create sends WM_INITDIALOG to RecordingProc, so g_received must point at a vector even outside
  // the fixture.
  g_received = &received;
  COrvixDialog* withoutFiles = COrvixDialog::Create(&kTemplate, nullptr, RecordingProc, 0);
  ASSERT_NE(withoutFiles, nullptr);
  EXPECT_FALSE(withoutFiles->HasItemImage(kPicture));
  COrvixDialog::Free(withoutFiles);

  // With these masks red sits in the high byte, and the test expects the pixels to start with red,
  // green and blue (10, 200, 30) whatever order the BMP file stores them in.
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 10, 200, 30));
  // The files are saved under the bare names the template uses, in the working directory where
  // Create looks them up.
  ASSERT_EQ(SDL_SaveBMP(surface, "picture.bmp"), 0);
  ASSERT_EQ(SDL_SaveBMP(surface, "icon.bmp"), 0);
  SDL_FreeSurface(surface);
  COrvixDialog* withFiles = COrvixDialog::Create(&kTemplate, nullptr, RecordingProc, 0);
  ASSERT_NE(withFiles, nullptr);
  EXPECT_TRUE(withFiles->HasItemImage(kPicture));
  const Orvix::DialogControlState* picture = nullptr;
  // The picture's state is found by scanning the control states by index and matching the template
  // id.
  for (int i = 0; i < withFiles->GetControlCount(); ++i)
    if (withFiles->GetControlState(i).control->id == kPicture) picture = &withFiles->GetControlState(i);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->imageWidth, 4);
  EXPECT_EQ(picture->imageHeight, 3);
  EXPECT_EQ(picture->pixels[0], 10);
  EXPECT_EQ(picture->pixels[1], 200);
  EXPECT_EQ(picture->pixels[2], 30);
  int iconWidth = 0;
  int iconHeight = 0;
  EXPECT_NE(withFiles->GetIconPixels(&iconWidth, &iconHeight), nullptr);
  EXPECT_EQ(iconWidth, 4);
  COrvixDialog::Free(withFiles);

  // A file that starts with the BMP signature but holds no valid bitmap leaves the picture without
  // an image, and creation still succeeds.
  WriteFileText("picture.bmp", "BM this is not a bitmap");
  COrvixDialog* withBrokenFile = COrvixDialog::Create(&kTemplate, nullptr, RecordingProc, 0);
  ASSERT_NE(withBrokenFile, nullptr);
  EXPECT_FALSE(withBrokenFile->HasItemImage(kPicture));
  COrvixDialog::Free(withBrokenFile);
  g_received = nullptr;
}

TEST(Dialog, UnusableTemplatesAreRefused) {
  Orvix::DialogTemplate missingControls = kTemplate;
  missingControls.controls = nullptr;
  // A template without controls, no template at all, or no procedure each make Create return null.
  EXPECT_EQ(COrvixDialog::Create(&missingControls, nullptr, RecordingProc, 0), nullptr);
  EXPECT_EQ(COrvixDialog::Create(nullptr, nullptr, RecordingProc, 0), nullptr);
  EXPECT_EQ(COrvixDialog::Create(&kTemplate, nullptr, nullptr, 0), nullptr);
}
