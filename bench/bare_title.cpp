// The least a program needs to show the game's title frame with the game's
// libraries: bare_window's window and present, plus the title picture
// decoded by SDL_image and the menu's seven words drawn by SDL_ttf, on one
// thread, nothing else read. startup_bench times it beside bare_window and
// the game: what it costs over bare_window is the part of the game's start
// that no order of work removes.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <initializer_list>

int main(int, char **) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window *window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_SHOWN);
  if (!window) return 1;
  // Run in a folder with the game's data, as the game is.
  SDL_Surface *title = IMG_Load("textures/TitleScreen.png");
  if (!title || TTF_Init() != 0) return 2;
  TTF_Font *font = TTF_OpenFont("fonts/DejaVuSans-Bold.ttf", 19);
  if (!font) return 3;
  SDL_Surface *shown = SDL_GetWindowSurface(window);
  if (!shown) return 1;
  SDL_BlitSurface(title, nullptr, shown, nullptr);
  int y = 200;
  for (const char *words : {"Play", "Instructions", "Level Editor", "Quit", "Levels", "Records", "Options"}) {
    SDL_Surface *text = TTF_RenderUTF8_Blended(font, words, SDL_Color{0, 0, 0, 255});
    if (!text) return 3;
    SDL_Rect at{100, y, 0, 0};
    SDL_BlitSurface(text, nullptr, shown, &at);
    SDL_FreeSurface(text);
    y += 40;
  }
  SDL_UpdateWindowSurface(window);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_FreeSurface(title);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
