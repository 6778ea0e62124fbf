// DirectInput 5: the system keyboard and the attached joysticks, read once per emulated frame
// into the device states from which the key maps fill padState.
#include "frontend/shell_win32.h"

#include <cstring>

#include "frontend/key_maps.h"
#include "machine/front_end.h"

// Sets up DirectInput devices once and then reads them by polling. initDirectInput creates the
// keyboard, then has joystickCallback append each usable joystick, so joystickCount and the device
// array grow together. pollInput copies the device states into the shared keyboard and joystick
// arrays and then lets fillPadStates work from them. releaseDirectInput undoes the setup and also
// cleans up when the keyboard cannot be prepared.
IDirectInputA* directInput = nullptr;
IDirectInputDeviceA* keyboardDevice = nullptr;
// Slots below joystickCount are filled without gaps, and each holds a reference that
// releaseDirectInput gives back. The slot number is also the index into joystickStates.
IDirectInputDevice2A* joystickDevices[maxJoysticks];
HWND inputWindow = nullptr;

namespace {

// A device that keeps reporting lost input is given up on for this read after a few tries.
constexpr int lostInputRetries = 4;
constexpr LONG axisMin = 0;
constexpr LONG axisMax = 255;

void joystickMessage(const char* text) { MessageBoxA(nullptr, text, "DIRECT INPUT", MB_OK); }

// The axis is named by its offset in the data format, so SetDataFormat has to come before this
// call.
int setAxisRange(IDirectInputDevice2A* device, DWORD axis)
{
    DIPROPRANGE range;
    std::memset(&range, 0, sizeof range);
    range.diph.dwSize = sizeof range;
    range.diph.dwHeaderSize = sizeof range.diph;
    range.diph.dwObj = axis;
    range.diph.dwHow = DIPH_BYOFFSET;
    range.lMin = axisMin;
    range.lMax = axisMax;
    return device->SetProperty(DIPROP_RANGE, &range.diph) == DI_OK;
}

// Prepares one joystick. A failure before the axis ranges skips just this device, while a refused
// range ends the enumeration; joysticks already stored stay in use.
BOOL CALLBACK joystickCallback(LPCDIDEVICEINSTANCEA instance, LPVOID)
{
    if (joystickCount >= maxJoysticks) return DIENUM_STOP;  // the program keeps at most 16
    IDirectInputDeviceA* plain = nullptr;
    IDirectInputDevice2A* device = nullptr;
    // Poll is a method of the second device interface.
    if (directInput->CreateDevice(instance->guidInstance, &plain, nullptr) != DI_OK || !plain) {
        joystickMessage("Joystick create error.");
        return DIENUM_CONTINUE;
    }
    HRESULT query = plain->QueryInterface(IID_IDirectInputDevice2A, reinterpret_cast<void**>(&device));
    // The second interface holds its own reference, so the first is released whether or not the
    // query worked.
    plain->Release();
    if (query != S_OK || !device) {
        joystickMessage("Joystick create error.");
        return DIENUM_CONTINUE;
    }
    if (device->SetDataFormat(&c_dfDIJoystick) != DI_OK) {
        joystickMessage("Joystick SetDataFormat error.");
        device->Release();
        return DIENUM_CONTINUE;
    }
    if (device->SetCooperativeLevel(inputWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND) != DI_OK) {
        device->Release();
        joystickMessage("SetCooperateiveLevel error");
        return DIENUM_CONTINUE;
    }
    if (!setAxisRange(device, DIJOFS_X)) {
        device->Release();
        joystickMessage("SetProperty X error");
        return DIENUM_STOP;
    }
    if (!setAxisRange(device, DIJOFS_Y)) {
        device->Release();
        joystickMessage("SetProperty Y error");
        return DIENUM_STOP;
    }
    // Stored only after every step has succeeded, so the read loop meets no half-prepared device.
    joystickDevices[joystickCount++] = device;
    return DIENUM_CONTINUE;
}

}  // namespace

uint8_t initDirectInput(HINSTANCE instance, HWND hwnd)
{
    // Set before anything can fail, so both maps have their defaults even when 0 is returned.
    setDefaultKeyMap(0);
    setDefaultKeyMap(1);
    inputWindow = hwnd;
    if (DirectInputCreateA(instance, DIRECTINPUT_VERSION, &directInput, nullptr) != DI_OK) {
        directInput = nullptr;
        return 0;
    }
    if (directInput->CreateDevice(GUID_SysKeyboard, &keyboardDevice, nullptr) != DI_OK) keyboardDevice = nullptr;
    if (!keyboardDevice || keyboardDevice->SetDataFormat(&c_dfDIKeyboard) != DI_OK ||
        keyboardDevice->SetCooperativeLevel(inputWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND) != DI_OK) {
        // Also frees a keyboard device that was created but refused its format or cooperative
        // level.
        releaseDirectInput();
        return 0;
    }
    keyboardDevice->Acquire();
    // The callback appends at joystickCount, so array and count must be cleared before the
    // enumeration.
    std::memset(joystickDevices, 0, sizeof joystickDevices);
    joystickCount = 0;
    directInput->EnumDevices(DIDEVTYPE_JOYSTICK, joystickCallback, nullptr, DIEDFL_ATTACHEDONLY);
    // Joysticks are optional: finding none still counts as success.
    return 1;
}

// Lets go of the devices before the DirectInput object that created them. Pointers are cleared on
// the way, so a second call returns at once.
void releaseDirectInput()
{
    if (!directInput) return;
    if (keyboardDevice) {
        keyboardDevice->Unacquire();
        keyboardDevice->Release();
        keyboardDevice = nullptr;
    }
    for (int j = 0; j < maxJoysticks; ++j) {
        if (joystickDevices[j]) {
            joystickDevices[j]->Unacquire();
            joystickDevices[j]->Release();
            joystickDevices[j] = nullptr;
        }
    }
    joystickCount = 0;
    directInput->Release();
    directInput = nullptr;
}

int readKeyboardDevice()
{
    if (!keyboardDevice) return 0;
    // Starting as lost input makes the loop run at least once. Success or a different error ends
    // it; only lost input is tried again, four attempts in all.
    HRESULT result = DIERR_INPUTLOST;
    for (int attempt = 0; attempt < lostInputRetries && result == DIERR_INPUTLOST; ++attempt) {
        keyboardDevice->Acquire();
        result = keyboardDevice->GetDeviceState(keyboardStateSize, keyboardState);
    }
    return result == DI_OK;
}

int readJoystickDevice(int j)
{
    IDirectInputDevice2A* device = joystickDevices[j];
    if (!device) return 0;
    HRESULT result = DIERR_INPUTLOST;
    for (int attempt = 0; attempt < lostInputRetries && result == DIERR_INPUTLOST; ++attempt) {
        device->Acquire();
        // Some joysticks deliver fresh data only when polled, so this comes before the state is
        // fetched.
        device->Poll();
        result = device->GetDeviceState(sizeof(DIJOYSTATE), &joystickStates[j]);
    }
    return result == DI_OK;
}

// GetDeviceState writes a whole DIJOYSTATE into a JoystickState, so a size difference must stop
// the build.
static_assert(sizeof(DIJOYSTATE) == sizeof(JoystickState), "joystick states are read as DIJOYSTATE");

// The pads are filled last so that they reflect this frame's reads. A device that fails to read
// does not hold up the others.
void pollInput()
{
    readKeyboardDevice();
    for (int j = 0; j < joystickCount; ++j) readJoystickDevice(j);
    fillPadStates();
}
