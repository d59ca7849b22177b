// The floor for the game's windowed start: a bare SDL program that opens an
// 800 x 600 window, presents one black frame the way the game shows its
// pictures without a graphics card (the window's own pixels), and quits.
// startup_bench times it from launch to exit beside the game.
#include <SDL.h>

int main(int, char **) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window *window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_SHOWN);
  if (!window) return 1;
  SDL_Surface *shown = SDL_GetWindowSurface(window);
  if (!shown) return 1;
  SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
