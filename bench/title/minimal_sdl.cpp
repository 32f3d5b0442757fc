// The yardstick of the start and memory benchmarks: the least a program on the same libraries
// does to show a screen. It starts SDL (events, as the game does headless), SDL_image and
// SDL_ttf, draws one label and one SVG into a 1080 x 1920 software frame, and quits.
//
//   minimal_sdl FONT.ttf IMAGE.svg
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: minimal_sdl FONT.ttf IMAGE.svg\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_EVENTS) != 0 || IMG_Init(IMG_INIT_PNG) == 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  TTF_Font* font = TTF_OpenFont(argv[1], 48);
  SDL_Surface* image = IMG_Load(argv[2]);
  SDL_Surface* label = font ? TTF_RenderUTF8_Blended(font, "Touch to start", SDL_Color{255, 255, 255, 255}) : nullptr;
  if (!renderer || !image || !label) {
    std::fprintf(stderr, "cannot draw: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* imageTexture = SDL_CreateTextureFromSurface(renderer, image);
  SDL_Texture* labelTexture = SDL_CreateTextureFromSurface(renderer, label);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, imageTexture, nullptr, nullptr);
  const SDL_Rect at{(1080 - label->w) / 2, 1500, label->w, label->h};
  SDL_RenderCopy(renderer, labelTexture, nullptr, &at);
  SDL_RenderPresent(renderer);
  SDL_DestroyTexture(labelTexture);
  SDL_DestroyTexture(imageTexture);
  SDL_FreeSurface(label);
  SDL_FreeSurface(image);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(frame);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
