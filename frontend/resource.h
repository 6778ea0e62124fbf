// Control ids of the dialogs in taluven.rc, shared by the resource script and the dialog code.
#pragma once

#define IDC_KEY_PAD_TYPE 1002
#define IDC_KEY_TABS 1045
#define IDC_KEY_UP 1050
#define IDC_KEY_LEFT 1075
#define IDC_KEY_RIGHT 1076
#define IDC_KEY_DOWN 1077
#define IDC_KEY_START 1078
#define IDC_KEY_A 1079
#define IDC_KEY_B 1080
#define IDC_KEY_C 1081
#define IDC_KEY_MODE 1082
#define IDC_KEY_Z 1083
#define IDC_KEY_Y 1084
#define IDC_KEY_X 1085
#define IDC_KEY_DEFAULT_1 1086
#define IDC_KEY_DEFAULT_2 1087
