// The state side of dialogs: every control's text, check mark, visibility and
// enabled flag live here, and the window (if any) follows.
#include "orvix/platform/dialog.h"

#include <cstring>

#include "orvix/memtrack/memtrack.h"
#include "orvix/platform/dialog_internal.h"

namespace Orvix {

namespace {

// Makes room for length characters and a terminating zero; false when the
// text would not fit an int.
bool StoreText(DialogControlState* state, const char* text) {
  // Null text is stored as empty. The buffer grows only when the text and its zero no longer fit,
  // so capacity 6 takes 5 characters, and a 6-character text reallocates to 7.
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length >= static_cast<size_t>(INT32_MAX)) return false;
  if (static_cast<int>(length) >= state->textCapacity) {
    const int capacity = static_cast<int>(length) + 1;
    char* grown = OX_NEW char[static_cast<size_t>(capacity)];
    OX_DELETE[] state->text;
    state->text = grown;
    state->textCapacity = capacity;
  }
  if (length > 0) std::memcpy(state->text, text, length);
  state->text[length] = '\0';
  state->textLength = static_cast<int>(length);
  return true;
}

bool IsButton(ControlKind kind) { return kind == ControlKind::PushButton || kind == ControlKind::CheckBox; }

// Counts one line plus one per newline, so "a", newline, "b" counts 2, and a trailing newline adds
// an empty last line.
int CountLines(const DialogControlState& state) {
  if (state.textLength == 0) return 0;
  int lines = 1;
  for (int i = 0; i < state.textLength; ++i)
    if (state.text[i] == '\n') ++lines;
  return lines;
}

}  // namespace

COrvixDialog* COrvixDialog::Create(const DialogTemplate* dialogTemplate, HWND, DialogProc procedure,
                                   intptr_t param) {
  // A rejected template returns null before anything is allocated.
  if (dialogTemplate == nullptr || procedure == nullptr || dialogTemplate->controlCount < 0 ||
      (dialogTemplate->controlCount > 0 && dialogTemplate->controls == nullptr))
    return nullptr;
  COrvixDialog* dialog = OX_NEW COrvixDialog(dialogTemplate, procedure, param);
  // A text too long for an int makes LoadControls fail; Free then releases whatever was already
  // built.
  if (!dialog->LoadControls()) {
    Free(dialog);
    return nullptr;
  }
  // The view is made after the states are filled, and WM_INITDIALOG is sent last, so the procedure
  // can already set texts that the window mirrors.
  if (!IsHeadless()) dialog->m_view = CreateFltkDialogView(dialog);
  dialog->SendDialogMessage(WM_INITDIALOG, 0, param);
  return dialog;
}

void COrvixDialog::Free(COrvixDialog* dialog) { OX_DELETE dialog; }

COrvixDialog::COrvixDialog(const DialogTemplate* dialogTemplate, DialogProc procedure, intptr_t param)
    : m_template(dialogTemplate), m_procedure(procedure), m_param(param) {}

COrvixDialog::~COrvixDialog() {
  OX_DELETE m_view;
  if (m_controls != nullptr) {
    for (int i = 0; i < m_template->controlCount; ++i) {
      OX_DELETE[] m_controls[i].text;
      OX_DELETE[] m_controls[i].pixels;
    }
  }
  OX_DELETE[] m_controls;
  OX_DELETE[] m_iconPixels;
}

bool COrvixDialog::LoadControls() {
  const int count = m_template->controlCount;
  // At least one entry is allocated, so an empty template still has an array. The zero fill leaves
  // every text null with capacity 0, so the first StoreText allocates.
  m_controls = OX_NEW DialogControlState[static_cast<size_t>(count > 0 ? count : 1)];
  std::memset(m_controls, 0, sizeof(DialogControlState) * static_cast<size_t>(count > 0 ? count : 1));
  for (int i = 0; i < count; ++i) {
    DialogControlState& state = m_controls[i];
    state.control = &m_template->controls[i];
    state.visible = true;
    state.enabled = true;
    state.selected = -1;
    // A picture's text is its file name, so the state keeps an empty text; a missing or unreadable
    // file leaves pixels null.
    if (state.control->kind == ControlKind::Picture) {
      if (state.control->text != nullptr)
        state.pixels = LoadBitmapRgb(state.control->text, &state.imageWidth, &state.imageHeight);
      if (!StoreText(&state, "")) return false;
    } else if (!StoreText(&state, state.control->text)) {
      return false;
    }
  }
  if (m_template->iconFile != nullptr)
    m_iconPixels = LoadBitmapRgb(m_template->iconFile, &m_iconWidth, &m_iconHeight);
  return true;
}

int COrvixDialog::FindControl(int id) const {
  // IDC_STATIC never matches, so the many labels sharing it cannot be addressed; for any other
  // duplicated identifier the first control in template order wins.
  if (id == IDC_STATIC) return -1;
  for (int i = 0; i < m_template->controlCount; ++i)
    if (m_controls[i].control->id == id) return i;
  return -1;
}

// The caller must keep index within 0 to GetControlCount() - 1.
const DialogControlState& COrvixDialog::GetControlState(int index) const { return m_controls[index]; }

const unsigned char* COrvixDialog::GetIconPixels(int* width, int* height) const {
  *width = m_iconWidth;
  *height = m_iconHeight;
  return m_iconPixels;
}

void COrvixDialog::ControlChanged(int index) {
  if (m_view != nullptr) m_view->ControlChanged(index);
}

void COrvixDialog::Show(bool visible) {
  if (m_windowDestroyed) return;
  m_visible = visible;
  // Showing again clears the ended flag, so a dialog can run once more after End.
  if (visible) m_ended = false;
  if (m_view != nullptr) m_view->SetVisible(visible);
}

void COrvixDialog::End(intptr_t result) {
  m_result = result;
  Show(false);
  m_ended = true;
}

void COrvixDialog::DestroyWindow() {
  // Hides first, because Show is ignored once the flag below is set.
  Show(false);
  m_windowDestroyed = true;
}

int COrvixDialog::GetItemText(int id, char* out, int maxCount) const {
  if (out == nullptr || maxCount <= 0) return 0;
  out[0] = '\0';
  const int index = FindControl(id);
  if (index < 0) return 0;
  const DialogControlState& state = m_controls[index];
  // Copies at most maxCount - 1 characters, so text Hello with maxCount 4 gives Hel and returns 3.
  const int copied = state.textLength < maxCount - 1 ? state.textLength : maxCount - 1;
  std::memcpy(out, state.text, static_cast<size_t>(copied));
  out[copied] = '\0';
  return copied;
}

bool COrvixDialog::SetItemText(int id, const char* text) {
  const int index = FindControl(id);
  if (index < 0 || !StoreText(&m_controls[index], text)) return false;
  DialogControlState& state = m_controls[index];
  if (state.selected >= CountLines(state)) state.selected = -1;
  ControlChanged(index);
  return true;
}

bool COrvixDialog::IsButtonChecked(int id) const {
  const int index = FindControl(id);
  return index >= 0 && m_controls[index].checked;
}

bool COrvixDialog::CheckButton(int id, bool checked) {
  const int index = FindControl(id);
  // Push buttons are refused; only check boxes keep a mark.
  if (index < 0 || m_controls[index].control->kind != ControlKind::CheckBox) return false;
  m_controls[index].checked = checked;
  ControlChanged(index);
  return true;
}

bool COrvixDialog::ShowItem(int id, bool visible) {
  const int index = FindControl(id);
  if (index < 0) return false;
  m_controls[index].visible = visible;
  ControlChanged(index);
  return true;
}

bool COrvixDialog::IsItemVisible(int id) const {
  const int index = FindControl(id);
  return index >= 0 && m_controls[index].visible;
}

bool COrvixDialog::EnableItem(int id, bool enabled) {
  const int index = FindControl(id);
  if (index < 0) return false;
  m_controls[index].enabled = enabled;
  ControlChanged(index);
  return true;
}

bool COrvixDialog::IsItemEnabled(int id) const {
  const int index = FindControl(id);
  return index >= 0 && m_controls[index].enabled;
}

bool COrvixDialog::HasItemImage(int id) const {
  const int index = FindControl(id);
  return index >= 0 && m_controls[index].pixels != nullptr;
}

bool COrvixDialog::ScrollItemToEnd(int id) {
  const int index = FindControl(id);
  if (index < 0) return false;
  // Headless there is nothing to scroll, yet a known identifier still reports success.
  if (m_view != nullptr) m_view->ScrollToEnd(index);
  return true;
}

int COrvixDialog::GetListSelection(int id) const {
  const int index = FindControl(id);
  if (index < 0 || m_controls[index].control->kind != ControlKind::ListBox) return -1;
  return m_controls[index].selected;
}

bool COrvixDialog::SetListSelection(int id, int line) {
  const int index = FindControl(id);
  if (index < 0 || m_controls[index].control->kind != ControlKind::ListBox) return false;
  // Valid lines run from -1 to the line count minus one, so an empty list accepts only -1.
  if (line < -1 || line >= CountLines(m_controls[index])) return false;
  m_controls[index].selected = line;
  ControlChanged(index);
  return true;
}

int COrvixDialog::GetListLineCount(int id) const {
  const int index = FindControl(id);
  if (index < 0 || m_controls[index].control->kind != ControlKind::ListBox) return 0;
  return CountLines(m_controls[index]);
}

bool COrvixDialog::UserCanReach(int index) const {
  // The index test comes first, so an unknown control (-1) is never used to index the array.
  return index >= 0 && m_visible && m_controls[index].visible && m_controls[index].enabled;
}

// The window already shows what was typed, so only the state follows.
void COrvixDialog::UserEditedText(int id, const char* text) {
  const int index = FindControl(id);
  if (!UserCanReach(index) || m_controls[index].control->kind != ControlKind::Edit) return;
  // A read-only edit keeps its text even if the window reports a change.
  if (m_controls[index].control->style & kStyleReadOnly) return;
  StoreText(&m_controls[index], text);
}

// An automatic check box flips its mark before it reports the click, as
// Win32's BS_AUTOCHECKBOX does.
void COrvixDialog::UserClicked(int id) {
  const int index = FindControl(id);
  // Clicks on labels, frames, pictures, edits and list boxes are dropped without a message.
  if (!UserCanReach(index) || !IsButton(m_controls[index].control->kind)) return;
  if (m_controls[index].control->kind == ControlKind::CheckBox) {
    m_controls[index].checked = !m_controls[index].checked;
    ControlChanged(index);
  }
  // The low word carries the identifier and the high word is 0, so IDOK arrives as wParam 1.
  SendDialogMessage(WM_COMMAND, static_cast<uintptr_t>(static_cast<uint16_t>(id)), 0);
}

// The procedure hears of the pick after the selection changed, as Win32
// sends LBN_SELCHANGE.
void COrvixDialog::UserSelected(int id, int line) {
  const int index = FindControl(id);
  if (!UserCanReach(index) || m_controls[index].control->kind != ControlKind::ListBox) return;
  // A refused line sends nothing; an accepted one has already updated the view through
  // ControlChanged.
  if (!SetListSelection(id, line)) return;
  // Identifier 5 gives wParam 0x00010005.
  SendDialogMessage(WM_COMMAND, (static_cast<uintptr_t>(LBN_SELCHANGE) << 16) | static_cast<uint16_t>(id), 0);
}

void COrvixDialog::UserPressedCloseBox() {
  // A hidden dialog does not hear the close box.
  if (!m_visible) return;
  SendDialogMessage(WM_CLOSE, 0, 0);
}

intptr_t COrvixDialog::SendDialogMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // The procedure runs synchronously, and its return value is passed back unchanged.
  return m_procedure(this, message, wParam, lParam);
}

}  // namespace Orvix
