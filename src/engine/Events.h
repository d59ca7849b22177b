// Input events in the SDL 1.2 form the game expects: key events carry SDL 1.2
// key symbols and modifier bits, mouse buttons are numbered 1 (left),
// 2 (middle), 3 (right), 4 (wheel up), 5 (wheel down); positions are window
// pixels. The engine translates SDL2 events into these.
#pragma once

#include <string>

namespace Zeni {

// SDL 1.2 key symbols.
namespace Key {
constexpr int Unknown = 0;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Clear = 12;
constexpr int Return = 13;
constexpr int Pause = 19;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Exclaim = 33;
constexpr int Quotedbl = 34;
constexpr int Hash = 35;
constexpr int Dollar = 36;
constexpr int Ampersand = 38;
constexpr int Quote = 39;
constexpr int LeftParen = 40;
constexpr int RightParen = 41;
constexpr int Asterisk = 42;
constexpr int Plus = 43;
constexpr int Comma = 44;
constexpr int Minus = 45;
constexpr int Period = 46;
constexpr int Slash = 47;
constexpr int Num0 = 48; // '0' .. '9' are 48 .. 57
constexpr int Colon = 58;
constexpr int Semicolon = 59;
constexpr int Less = 60;
constexpr int Equals = 61;
constexpr int Greater = 62;
constexpr int Question = 63;
constexpr int At = 64;
constexpr int LeftBracket = 91;
constexpr int Backslash = 92;
constexpr int RightBracket = 93;
constexpr int Caret = 94;
constexpr int Underscore = 95;
constexpr int Backquote = 96;
constexpr int A = 97; // 'a' .. 'z' are 97 .. 122
constexpr int B = 98;
constexpr int C = 99;
constexpr int D = 100;
constexpr int E = 101;
constexpr int F = 102;
constexpr int G = 103;
constexpr int H = 104;
constexpr int I = 105;
constexpr int J = 106;
constexpr int K = 107;
constexpr int L = 108;
constexpr int M = 109;
constexpr int N = 110;
constexpr int O = 111;
constexpr int P = 112;
constexpr int Q = 113;
constexpr int R = 114;
constexpr int S = 115;
constexpr int T = 116;
constexpr int U = 117;
constexpr int V = 118;
constexpr int W = 119;
constexpr int X = 120;
constexpr int Y = 121;
constexpr int Z = 122;
constexpr int Delete = 127;
constexpr int KP0 = 256; // keypad 0 .. 9 are 256 .. 265
constexpr int KPPeriod = 266;
constexpr int KPDivide = 267;
constexpr int KPMultiply = 268;
constexpr int KPMinus = 269;
constexpr int KPPlus = 270;
constexpr int KPEnter = 271;
constexpr int KPEquals = 272;
constexpr int Up = 273;
constexpr int Down = 274;
constexpr int Right = 275;
constexpr int Left = 276;
constexpr int Insert = 277;
constexpr int Home = 278;
constexpr int End = 279;
constexpr int PageUp = 280;
constexpr int PageDown = 281;
constexpr int F1 = 282; // F1 .. F15 are 282 .. 296
constexpr int F2 = 283;
constexpr int F4 = 285;
constexpr int F5 = 286;
constexpr int F9 = 290;
constexpr int F15 = 296;
constexpr int NumLock = 300;
constexpr int CapsLock = 301;
constexpr int ScrollLock = 302;
constexpr int RShift = 303;
constexpr int LShift = 304;
constexpr int RCtrl = 305;
constexpr int LCtrl = 306;
constexpr int RAlt = 307;
constexpr int LAlt = 308;
constexpr int RMeta = 309;
constexpr int LMeta = 310;
constexpr int LSuper = 311;
constexpr int RSuper = 312;
constexpr int Mode = 313;
constexpr int Help = 315;
constexpr int Print = 316;
constexpr int SysReq = 317;
constexpr int Break = 318;
constexpr int Menu = 319;
} // namespace Key

// SDL 1.2 modifier bits.
namespace Mod {
constexpr int None = 0x0000;
constexpr int LShift = 0x0001;
constexpr int RShift = 0x0002;
constexpr int LCtrl = 0x0040;
constexpr int RCtrl = 0x0080;
constexpr int LAlt = 0x0100;
constexpr int RAlt = 0x0200;
constexpr int LMeta = 0x0400;
constexpr int RMeta = 0x0800;
constexpr int Num = 0x1000;
constexpr int Caps = 0x2000;
constexpr int Shift = LShift | RShift;
constexpr int Ctrl = LCtrl | RCtrl;
constexpr int Alt = LAlt | RAlt;
} // namespace Mod

// A key press (key-down, pressed == true) or release (key-up).
struct Key_Event {
  bool pressed = false;
  int sym = Key::Unknown;
  int mod = Mod::None;
};

// A mouse button press (mouse-button-down, pressed == true) or release.
struct Mouse_Button_Event {
  bool pressed = false;
  int button = 0;
  int x = 0;
  int y = 0;
};

struct Mouse_Motion_Event {
  int x = 0;
  int y = 0;
  int xrel = 0;
  int yrel = 0;
};

// A joystick's axis (value -32768..32767), ball (xrel, yrel), hat (SDL's hat
// bits: 1 up, 2 right, 4 down, 8 left) or button; `which` is the joystick's
// instance number.
struct Joystick_Event {
  int which = 0;
  int index = 0; // the axis, ball, hat or button
  int value = 0; // axis position, hat bits, button pressed (1) or released (0)
  int xrel = 0;
  int yrel = 0;
};

// The window gained or lost the keyboard focus (active), changed its size
// (resize, in window units), or must be drawn again (expose).
struct Window_Event {
  bool gained = false;
  int width = 0;
  int height = 0;
};

enum class Event_Type {
  Key_Down,
  Key_Up,
  Mouse_Motion,
  Mouse_Button_Down,
  Mouse_Button_Up,
  Quit,
  Joy_Axis,
  Joy_Ball,
  Joy_Hat,
  Joy_Button,
  Pad_Button, // a gamepad's button by its place: joy.index, joy.value 1 pressed, 0 released
  Active,
  Resize,
  Expose,
  Text_Input, // text typed while a text field takes it (text: UTF-8)
  Drop_File   // a file or folder dropped on the window (text: its path)
};

// One delivered event; only the member matching `type` is meaningful.
struct Event {
  Event_Type type = Event_Type::Quit;
  Key_Event key;
  Mouse_Button_Event button;
  Mouse_Motion_Event motion;
  Joystick_Event joy;
  Window_Event window;
  std::string text; // Text_Input, Drop_File

  static Event key_down(int sym, int mod = Mod::None);
  static Event key_up(int sym, int mod = Mod::None);
  static Event mouse_move(int x, int y);
  static Event mouse_down(int button, int x, int y);
  static Event mouse_up(int button, int x, int y);
  static Event quit();
  static Event active(bool gained);
  static Event resize(int width, int height);
  static Event expose();
  static Event text_input(std::string text);
  static Event drop_file(std::string path);
  static Event joystick(Event_Type type, int which, int index, int value, int xrel = 0, int yrel = 0);
};

} // namespace Zeni
