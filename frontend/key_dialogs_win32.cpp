// The key-setting dialog ("Key Setting") and the key-capture dialog ("Push Key"). The setting
// dialog edits copies of the live key maps and makes them live only on OK.
#include "frontend/shell_win32.h"

#include <commctrl.h>

#include <cstring>

#include "frontend/key_names.h"
#include "frontend/resource.h"
#include "frontend/key_maps.h"
#include "platform/host.h"

namespace {

// Lets the user bind both pads' buttons to keyboard or joystick inputs through two modal dialogs.
// keySettingDialog loads editedKeyMaps, and keySettingProc edits the entry that keyDialogPad
// selects, which follows the tab control. A key button leads through captureKey to keyCaptureProc,
// whose timer calls captureTick until it finds an input; the code comes back as the capture
// dialog's result. Both dialogs keep their state in these file-level variables, so only one of
// each can be up at a time.
KeyMap editedKeyMaps[2];
uint32_t keyDialogPad = 0;
HINSTANCE keyDialogInstance = nullptr;
UINT_PTR keyCaptureTimer = 0;
uint8_t keysHeldAtCapture[keyboardStateSize];  // blocked until released: see startKeyCapture

constexpr UINT_PTR captureTimerId = 1;
constexpr UINT capturePeriodMs = 10;

// The twelve key buttons in PadState order.
const int KEY_BUTTON_IDS[PAD_BUTTON_COUNT] = {
    IDC_KEY_UP, IDC_KEY_DOWN, IDC_KEY_LEFT, IDC_KEY_RIGHT, IDC_KEY_A, IDC_KEY_B,
    IDC_KEY_C, IDC_KEY_X, IDC_KEY_Y, IDC_KEY_Z, IDC_KEY_MODE, IDC_KEY_START,
};

// The position is the pad type: the combo box index is stored as map.type and map.type is selected
// as the index, so the order must stay 0, 1, 2.
const char* const PAD_TYPE_NAMES[3] = {"DISABLE", "3 BUTTON", "6 BUTTON"};

INT_PTR keyCaptureDialog(HINSTANCE instance, HWND parent)
{
    keyCaptureTimer = 0;
    return DialogBoxParamA(instance, "KEY_CAPTURE", parent, keyCaptureProc, 0);
}

void showKeyName(HWND dialog, int controlId, KeyCode code) { SetDlgItemTextA(dialog, controlId, keyCodeName(code)); }

void showKeyMap(HWND dialog, uint32_t pad)
{
    const KeyMap& map = editedKeyMaps[pad];
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) showKeyName(dialog, KEY_BUTTON_IDS[b], map.keys[b]);
    // Selecting by message sends no CBN_SELCHANGE, so showing a map cannot start another type
    // change.
    SendDlgItemMessageA(dialog, IDC_KEY_PAD_TYPE, CB_SETCURSEL, map.type, 0);
}

void captureKey(HINSTANCE instance, HWND dialog, KeyCode* code, int buttonId)
{
    INT_PTR captured = keyCaptureDialog(instance, dialog);
    // -1 stands for a cancelled capture and keeps the old binding. It cannot be mistaken for a
    // key, since captured codes lie between 0x1000 and 0x2F23.
    if (captured == -1) return;
    *code = static_cast<KeyCode>(captured);
    showKeyName(dialog, buttonId, *code);
}

int buttonIndexOf(int controlId)
{
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b)
        if (KEY_BUTTON_IDS[b] == controlId) return b;
    return -1;
}

// The keys down when the capture opens (Enter or Space on the focused key button) bind only
// after they are released and pressed again.
void startCapture()
{
    // Without a readable keyboard the table is cleared, so blocks left by an earlier capture do
    // not carry over.
    if (readKeyboardDevice()) startKeyCapture(keyboardState, keysHeldAtCapture);
    else std::memset(keysHeldAtCapture, 0, sizeof keysHeldAtCapture);
}

// One capture tick: the lowest newly pressed scan code (ESCAPE excepted), replaced by the first
// active input of the lowest joystick; -1 when nothing is pressed.
int64_t captureTick()
{
    int64_t code = -1;
    if (readKeyboardDevice()) {
        // This must run on each tick even if nothing binds, because it also lifts the block of
        // keys that were released.
        int32_t scan = captureKeyboardScan(keyboardState, keysHeldAtCapture);
        if (scan >= 0) code = keyboardKeyCode(static_cast<uint32_t>(scan));
    }
    for (int j = 0; j < joystickCount; ++j) {
        if (!readJoystickDevice(j)) continue;
        for (uint32_t n = 0; n < joystickInputCount; ++n) {
            KeyCode candidate = joystickKeyCode(j, n);
            // Returning here lets a joystick win over a key found in the same tick: button input 4
            // on joystick 1 gives 0x2104.
            if (readJoystickKey(candidate)) return candidate;
        }
    }
    return code;
}

}  // namespace

int keySettingDialog(HINSTANCE instance, HWND parent)
{
    // The tab control's window class must be registered before the dialog that holds it is
    // created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    keyDialogInstance = instance;
    getKeyMap(&editedKeyMaps[0], 0);
    getKeyMap(&editedKeyMaps[1], 1);
    keyDialogPad = 0;
    INT_PTR result = DialogBoxParamA(instance, "KEY_SETTING", parent, keySettingProc, 0);
    if (result == 0) return 0;
    setKeyMap(&editedKeyMaps[0], 0);
    setKeyMap(&editedKeyMaps[1], 1);
    return 1;
}

INT_PTR CALLBACK keySettingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        HWND tabs = GetDlgItem(dialog, IDC_KEY_TABS);
        // TCITEMA takes a non-const text pointer, hence writable arrays rather than string
        // literals.
        static char tabText[2][16] = {"CONTROL 1", "CONTROL 2"};
        for (int i = 0; i < 2; ++i) {
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = tabText[i];
            SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        for (const char* name : PAD_TYPE_NAMES)
            SendDlgItemMessageA(dialog, IDC_KEY_PAD_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendMessageA(tabs, TCM_SETCURSEL, keyDialogPad, 0);
        showKeyMap(dialog, keyDialogPad);
        return TRUE;
    }
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == IDC_KEY_TABS && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
            LRESULT selected = SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0);
            // Anything but tab 1, including -1 for no selection, falls back to pad 0, so the index
            // into editedKeyMaps stays in range.
            keyDialogPad = selected == 1 ? 1 : 0;
            showKeyMap(dialog, keyDialogPad);
        }
        return FALSE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        int notification = HIWORD(wParam);
        KeyMap& map = editedKeyMaps[keyDialogPad];
        if (id == IDC_KEY_PAD_TYPE) {
            if (notification == CBN_SELCHANGE) {
                // With nothing selected this gives -1, which the range test below rejects. The pad
                // number doubles as the default set, so pad 0 gets the first set and pad 1 the
                // second.
                LRESULT type = SendDlgItemMessageA(dialog, IDC_KEY_PAD_TYPE, CB_GETCURSEL, 0, 0);
                // Only a new type resets the pad to that type's default set.
                if (type >= 0 && type <= 2) choosePadType(&map, static_cast<uint32_t>(type), keyDialogPad);
                showKeyMap(dialog, keyDialogPad);
            }
            return TRUE;
        }
        if (id == IDC_KEY_DEFAULT_1 || id == IDC_KEY_DEFAULT_2) {
            // The type is kept, so on a 3-button pad either set still leaves X, Y, Z and MODE
            // unbound.
            setKeyDefaultSet(&map, map.type, id == IDC_KEY_DEFAULT_1 ? 0 : 1);
            showKeyMap(dialog, keyDialogPad);
            return TRUE;
        }
        int button = buttonIndexOf(id);
        if (button >= 0) {
            // The pointer stays valid during the nested dialog: the maps are static, and the
            // disabled parent cannot switch tabs meanwhile.
            captureKey(keyDialogInstance, dialog, &map.keys[button], id);
            return TRUE;
        }
        if (id == IDOK) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

INT_PTR CALLBACK keyCaptureProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // The held keys are recorded before the timer exists, so the first tick already has them
        // blocked.
        startCapture();
        keyCaptureTimer = SetTimer(dialog, captureTimerId, capturePeriodMs, nullptr);
        return TRUE;
    case WM_COMMAND:
        // The dialog manager turns ESCAPE into IDCANCEL, which is why the keyboard scan skips that
        // key.
        if (LOWORD(wParam) == IDCANCEL) {
            KillTimer(dialog, keyCaptureTimer);
            EndDialog(dialog, -1);
            return TRUE;
        }
        return FALSE;
    case WM_TIMER: {
        int64_t code = captureTick();
        if (code != -1) {
            // The timer stops first, so no further tick is generated while the dialog closes.
            KillTimer(dialog, keyCaptureTimer);
            EndDialog(dialog, static_cast<INT_PTR>(code));
        }
        return TRUE;
    }
    default: return FALSE;
    }
}
